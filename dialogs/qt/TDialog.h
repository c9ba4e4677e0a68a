#pragma once
// The dialog every dialog of the program derives from: built from a template
// of resources/ in dialog units, centred on the screen when set up, answering
// its buttons through one response function (Command) and ending with an end
// code. Enter presses the default button (OK when there is none), Escape and
// closing answer Cancel (2), F1 and the Help button (9) open the dialog's help
// topic.
//
// A dialog's logic (what SetupWindow shows, what the OK handler checks and
// writes back) sits in its own methods, so that tests drive it through the
// real widgets: Open shows the dialog without waiting, and EndCode tells how it
// ended. Execute is the modal run, or the scripted one (TDialogControls.h).
//
// A dialog can also stand inside another window (a page of a property sheet):
// re-parented there as a plain widget, it does not centre itself, and Enter and
// Escape inside it still reach its Command, which can pass them on.

#include "dialogs/TDialogControls.h"
#include "platform/Types.h"
#include "resources/TDialogTemplate.h"

#include <QDialog>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

class QButtonGroup;
class QLineEdit;
class TValidator;

// The standard command ids of dialogs.
enum : int {
    kIdOK = 1,
    kIdCancel = 2,
    kIdHelp = 9,
};

class TDialog : public QDialog, public TDialogControls
{
    Q_OBJECT

  public:
    // The template must outlive the dialog (templates are static data).
    TDialog(QWidget* parent, const TDialogTemplate& dialogTemplate);
    ~TDialog() override;

    // The modal run: handed to the installed dialog handler when there is one,
    // else shown modally. Answers the end code (2 when the run ended otherwise).
    int Execute();
    // Sets the dialog up and shows it without waiting for it to end.
    void Open();
    // Runs SetupWindow the first time it is called; Execute and Open call it.
    void EnsureSetup();

    // Ends the run with code: the dialog is hidden and EndCode answers code.
    void EndDialog(int code);

    const TDialogTemplate& Template() const { return fTemplate; }

    // The dialog font's average character width and line height, in pixels;
    // the width grows where a text of the template would be cut at it.
    TSize BaseUnits() const { return fBaseUnits; }
    // Lays the dialog out again with base units at least atLeast (a sheet
    // takes those of its pages, so that they fit in it).
    void GrowBaseUnits(const TSize& atLeast);
    // A rectangle in dialog units to pixels: x by width / 4, y by height / 8, rounded.
    TRect MapDialogRect(const TRect& units) const;

    // The control with that id, or null (the first one when ids repeat).
    QWidget* Control(int id) const;
    template <class W> W* ControlAs(int id) const { return qobject_cast<W*>(Control(id)); }

    // The topic that F1 and the Help button open; 0 for none.
    void SetHelpContext(int context) { fHelpContext = context; }
    int HelpContext() const { return fHelpContext; }

    // Gives edit id a validator, owned by the dialog from now on: its typing
    // rule filters what is typed, and OK checks its text.
    void SetValidator(int editId, std::unique_ptr<TValidator> validator);
    TValidator* GetValidator(int editId) const;
    // At most characters characters can be typed into edit or combo box id. The
    // limit stops typing only: a text the dialog is given is held whole.
    void SetTextLimit(int id, int characters);

    // TDialogControls
    int DialogId() const override { return fTemplate.id; }
    std::string GetControlText(int id) const override;
    void SetControlText(int id, const std::string& text) override;
    std::vector<std::string> GetListItems(int id) const override;
    bool IsChecked(int id) const override;
    bool IsEnabled(int id) const override;
    int Press(int id) override;
    int EndCode() const override { return fEndCode; }

    void SetChecked(int id, bool checked);
    // Puts text into edit, which holds it whole whatever its typing limit.
    static void SetWholeText(QLineEdit* edit, const QString& text);
    // Gives control id the keyboard focus; an edit's text is selected.
    void FocusControl(int id);

  protected:
    // The window set-up: centres the dialog on the screen and gives the focus
    // to the first control the Tab key reaches. Subclasses call it first.
    virtual void SetupWindow();
    // The response table: a button, check box or radio button id pressed; also
    // kIdOK for Enter without a default button, kIdCancel for Escape and closing.
    virtual void Command(int id);
    // Ends with 1 when CanClose agrees.
    virtual void CmOk();
    // Ends with 2.
    virtual void CmCancel();
    // Opens the help topic (the contents when the dialog has none).
    virtual void CmHelp();
    // Every edit with a validator, in template order, accepts its text; the first
    // that does not has reported it and has the focus.
    virtual bool CanClose();
    // Checks edit id with its validator as CanClose does; true without one.
    bool ValidateControl(int id);

    // Remembers what every edit, combo box, check box and radio button shows
    // now; set-up calls it last, so that OK can leave alone what the user did
    // not change (a value shown in place of an absent one stays absent).
    void RememberShown();
    // Whether control id shows what it showed when RememberShown ran (true
    // when it was not remembered).
    bool IsAsShown(int id) const;
    // Whether every control shows what it showed when RememberShown ran.
    bool IsAllAsShown() const;

    // left = (screen width - dialog width) / 2, top likewise, size kept.
    void CentreOnScreen();

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  public:
    // Closing and Escape reach the response table as Cancel, an accept as OK.
    void reject() override;
    void accept() override;

  private:
    QWidget* CreateControl(const TDialogControl& control);
    // Sizes the dialog and places every control from the base units.
    void LayOut();
    bool TextsShowWhole() const;
    void PressDefault();
    // A control's text, or "1" / "0" for a check box or radio button.
    std::string ShownState(int id) const;

    const TDialogTemplate& fTemplate;
    TSize fBaseUnits;
    std::vector<std::pair<int, QWidget*>> fControls; // template order
    std::map<int, std::unique_ptr<TValidator>> fValidators;
    std::vector<QButtonGroup*> fRadioGroups;
    std::map<int, std::string> fShown; // RememberShown's texts and check states
    QSize fCentredSize;                // the outer size the dialog was centred with
    int fDefaultId = 0;
    int fHelpContext = 0;
    int fEndCode = 0;
    bool fSetUp = false;
};
