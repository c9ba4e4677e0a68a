// The editing view's command table: the handlers and enablers of the
// commands that are the view's own. Format commands do nothing here but call
// one operation of the selected element or of the page root.
#include "view/TViewCommandTable.h"

#include "document/TSOLayout.h"
#include "document/TStorageObject.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/TClipboard.h"
#include "resources/CommandIds.h"
#include "resources/VirtualKeys.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/TViewDialogs.h"
#include "view/ViewElementQueries.h"
#include "view/kvadWindowView.h"

#include <initializer_list>
#include <map>

// Commands that call one operation of the selected element and nothing more.
#define QUILLFEN_VIEW_FORWARDS(X)                                                                  \
    X(CM_TEXTBOLD, CmBold)                                                                         \
    X(CM_TEXTITALIC, CmItalic)                                                                     \
    X(CM_TEXTPLAIN, CmPlain)                                                                       \
    X(CM_TEXTBLINK, CmBlink)                                                                       \
    X(CM_TEXTEM, CmEm)                                                                             \
    X(CM_TEXTSTRONG, CmStrong)                                                                     \
    X(CM_TEXTCODE, CmCode)                                                                         \
    X(CM_TEXTKBD, CmKbd)                                                                           \
    X(CM_TEXTVAR, CmVar)                                                                           \
    X(CM_TEXTSAMP, CmSamp)                                                                         \
    X(CM_TEXTCITE, CmCite)                                                                         \
    X(CM_TEXTDFN, CmDfn)                                                                           \
    X(CM_TEXTTT, CmTt)                                                                             \
    X(CM_TEXTUNDERLINE, CmUnderline)                                                               \
    X(CM_COMBINESTYLESON, CmCombineStylesOn)                                                       \
    X(CM_COMBINESTYLESOFF, CmCombineStylesOff)                                                     \
    X(CM_SETFONTSIZE, CmSetFontSize)                                                               \
    X(CM_SPAREFORMAT, CmSpareFormat)                                                               \
    X(CM_FORMATH1, CmHeading1)                                                                     \
    X(CM_FORMATH2, CmHeading2)                                                                     \
    X(CM_FORMATH3, CmHeading3)                                                                     \
    X(CM_FORMATH4, CmHeading4)                                                                     \
    X(CM_FORMATH5, CmHeading5)                                                                     \
    X(CM_FORMATH6, CmHeading6)                                                                     \
    X(CM_HEADERTOPLAIN, CmHeaderToPlain)                                                           \
    X(CM_FORMAT12POINT, Cm12Point)                                                                 \
    X(CM_FORMATMONOSPACE, CmMonospace)                                                             \
    X(CM_FORMATINDENT, CmIndent)                                                                   \
    X(CM_ADDRESSBLOCK, CmAddressBlock)                                                             \
    X(CM_FORMATWHOLEELEMENT, CmFormatWholeElement)                                                 \
    X(CM_STARTPARAGRAPH, CmStartParagraph)                                                         \
    X(CM_FORMATCENTER, ToggleCenter)                                                               \
    X(CM_FORMATCENTER2, ToggleCenter)                                                              \
    X(CM_FORMATCENTER3, ToggleCenter)                                                              \
    X(CM_FORMATCENTER4, ToggleCenter)                                                              \
    X(CM_FORMATCENTER5, ToggleCenter)                                                              \
    X(CM_FORMATCENTER6, ToggleCenter)                                                              \
    X(CM_MOVEELEMENT, BeginMove)                                                                   \
    X(CM_MOVEELEMENT2, BeginMove)                                                                  \
    X(CM_MOVEELEMENT3, BeginMove)                                                                  \
    X(CM_MOVEELEMENT4, BeginMove)                                                                  \
    X(CM_MOVEELEMENT5, BeginMove)                                                                  \
    X(CM_MOVEELEMENT6, BeginMove)                                                                  \
    X(CM_FORMPROPERTIES, EditProperties)                                                           \
    X(CM_ELEMENTPROPERTIES, EditProperties)                                                        \
    X(CM_FORMATRULE, EditProperties)                                                               \
    X(CM_FORMATLIST, EditProperties)                                                               \
    X(CM_ELEMENTPROPERTIES2, EditProperties)                                                       \
    X(CM_LISTUNORDERED, CmUnorderedList)                                                           \
    X(CM_LISTORDERED, CmOrderedList)                                                               \
    X(CM_LISTDEFINITION, CmDefinitionList)                                                         \
    X(CM_LISTITEMLI, CmListItemLI)                                                                 \
    X(CM_LISTITEMDT, CmListItemDT)                                                                 \
    X(CM_LISTITEMDD, CmListItemDD)                                                                 \
    X(CM_IMAGELAYOUT, CmImageLayout)                                                               \
    X(CM_IMAGECHANGE, CmChangeImage)                                                               \
    X(CM_IMAGERESIZE, CmImageResize)                                                               \
    X(CM_DELETEOBJECT, CmDeleteObject)                                                             \
    X(CM_IMAGEFORMAT, CmImageFormat)                                                               \
    X(CM_IMAGEALIGNBOTTOM, CmImageAlignBottom)                                                     \
    X(CM_IMAGEALIGNMIDDLE, CmImageAlignMiddle)                                                     \
    X(CM_IMAGEALIGNTEXTTOP, CmImageAlignTextTop)                                                   \
    X(CM_IMAGEALIGNBASELINE, CmImageAlignBaseline)                                                 \
    X(CM_IMAGEALIGNTOP, CmImageAlignTop)                                                           \
    X(CM_IMAGEALIGNABSMIDDLE, CmImageAlignAbsMiddle)                                               \
    X(CM_IMAGEALIGNABSBOTTOM, CmImageAlignAbsBottom)                                               \
    X(CM_IMAGEALIGNRIGHT, CmImageAlignRight)                                                       \
    X(CM_IMAGEALIGNLEFT, CmImageAlignLeft)                                                         \
    X(CM_IMAGEALIGNDEFAULT, CmImageAlignDefault)                                                   \
    X(CM_IMAGEMODEONE, CmImageModeOne)                                                             \
    X(CM_IMAGEMODETWO, CmImageModeTwo)                                                             \
    X(CM_IMAGENOOP, CmImageNoOp)                                                                   \
    X(CM_IMAGETOOLA, CmImageToolA)                                                                 \
    X(CM_IMAGETOOLB, CmImageToolB)                                                                 \
    X(CM_IMAGETOOLC, CmImageToolC)                                                                 \
    X(CM_IMAGETOOLD, CmImageToolD)                                                                 \
    X(CM_IMAGETOOLE, CmImageToolE)                                                                 \
    X(CM_IMAGETOOLF, CmImageToolF)                                                                 \
    X(CM_IMAGETOOLEND, CmImageToolEnd)                                                             \
    X(CM_LINKCREATETARGET, CmCreateTarget)                                                         \
    X(CM_LINKWITHINPAGE, CmLinkWithinPage)                                                         \
    X(CM_LINKTOPAGE, CmLinkToPage)                                                                 \
    X(CM_LINKTOURL, CmLinkToUrl)                                                                   \
    X(CM_LINKTOEMAIL, CmLinkToEmail)                                                               \
    X(CM_LINKUNLINK, CmUnlink)                                                                     \
    X(CM_CREATEHYPERLINK, CmCreateHyperlink)

// Commands that call one colour operation of the page root.
#define QUILLFEN_PAGE_COLOURS(X)                                                                   \
    X(CM_COLORTEXT, CmTextColor)                                                                   \
    X(CM_COLORBACKGROUND, CmBackgroundColor)                                                       \
    X(CM_COLORLINK, CmLinkColor)                                                                   \
    X(CM_COLORVISITEDLINK, CmVisitedLinkColor)                                                     \
    X(CM_COLORACTIVELINK, CmActiveLinkColor)                                                       \
    X(CM_COLORBLINK, CmBlinkColor)                                                                 \
    X(CM_COLORTARGET, CmTargetColor)

namespace
{

using TView = kvadWindowView;

// The selected element of view when it is a text or a paragraph kind of it,
// -1 otherwise.
int SelectedKind(TView& view)
{
    // The answer -1 goes on to the enablers as a kind like any other: they compare it with pk
    // constants, so a selection that is no text matches none of them and gets no check mark.
    return ParagraphKindOf(view.GetSelectedElement());
}

// Lets the input commands through when the selection is a text inside a form and that text is not
// raw HTML. One function serves all nine input commands, because the condition does not depend on
// the id.
void EnableFormInputs(TView& view, TCommandEnabler& enabler)
{
    TStorageObject* selected = view.GetSelectedElement();
    const int kind = ParagraphKindOf(selected);
    // The test for -1 has to stay first. The selection may be null, and its kind is then expected
    // to be -1, so the && stops before GetForm is called through the pointer.
    enabler.Enable(kind != -1 && selected->GetForm() && kind != pkRawHtml);
}

// Serves the six heading commands with one function by turning the command id into a paragraph
// kind. The commands stay enabled whatever is selected; the check mark alone follows the
// selection.
void EnableHeading(TView& view, TCommandEnabler& enabler)
{
    enabler.Enable(true);
    // The distance of the id from CM_FORMATH1 is added to pkH1: CM_FORMATH3 lies 2 further on, so
    // it is checked when the selected kind is pkH1 + 2. This needs the six ids and the six heading
    // kinds to be consecutive and in the same order; a value put between them would move the check
    // mark to the wrong command.
    enabler.SetCheck(CheckOf(SelectedKind(view) == pkH1 + (enabler.GetId() - CM_FORMATH1)));
}

// Enables Cut, Copy and Delete while a range is selected. Equal ends mean an empty range: 4 and 4
// greys the commands, 4 and 9 enables them, and so would 9 and 4, since the ends are compared for
// difference and not for order.
void EnableSelectionRange(TView& view, TCommandEnabler& enabler)
{
    TStorageObject* selected = view.GetSelectedElement();
    enabler.Enable(selected && selected->GetSelStart() != selected->GetSelEnd());
}

// Greys a command whatever the selection. It governs the menu state and nothing else: Process does
// not ask a row's enabler, so a row that has both this and a handler still runs the handler when
// its id arrives.
void Disable(TView&, TCommandEnabler& enabler)
{
    enabler.Enable(false);
}

// Gives a row a handler that is not null, so that Process answers true and the command counts as
// taken. With a null handler Process would answer false for the same id.
void DoNothing(TView&, int) {}

} // namespace

// One row per command of the view's own: its handler (null for a command
// the view only greys) and its enabler (null: always enabled).
struct TViewCommandTable::TRow {
    // The id is passed along so that one handler can serve several commands and still tell them
    // apart, as the input commands do. Being a plain function pointer, it accepts a lambda only if
    // that captures nothing, so a handler reaches the view through its parameter.
    void (*run)(kvadWindowView& view, int id);
    // Takes the whole enabler and not just a yes or no, because some rows also set a check mark or
    // read the id from it.
    void (*enable)(kvadWindowView& view, TCommandEnabler& enabler);
};

// Looks id up in a table that is built on the first call and not changed after that. The table is
// shared by the command tables of all views, which is why no row holds a view and Process and
// Enable pass fView in.
const TViewCommandTable::TRow* TViewCommandTable::Find(int id)
{
    // A function-local static is initialised once, even if two threads arrive together. The rows
    // are filled into a local map first and become const on return, so a pointer to a row stays
    // valid until the program ends.
    static const std::map<int, TRow> table = [] {
        std::map<int, TRow> rows;
        // Indexing the map creates a missing row with both pointers null and finds an existing one
        // otherwise. The handler and the enabler of a command can therefore be set in either
        // order, while a second handler for the same id would silently replace the first.
        const auto run = [&rows](std::initializer_list<int> ids, void (*handler)(TView&, int)) {
            for (int id : ids)
                rows[id].run = handler;
        };
        // An id that is named here and never given to run ends up with a null handler: Enable
        // still decides its state, but Process turns it down.
        const auto enable = [&rows](std::initializer_list<int> ids,
                                    void (*enabler)(TView&, TCommandEnabler&)) {
            for (int id : ids)
                rows[id].enable = enabler;
        };
// Makes one row from each pair of the list: X(CM_TEXTBOLD, CmBold) becomes a run call whose lambda
// calls CmBold on the selected element. The macro has to be defined here because it uses the local
// run, and its closing semicolon is what lets the list go without separators. With nothing
// selected the lambda does nothing, yet Process still reports the command as taken.
#define QUILLFEN_FORWARD_ROW(command, operation)                                                   \
    run({command}, [](TView& view, int) {                                                          \
        if (TStorageObject* selected = view.GetSelectedElement())                                  \
            selected->operation();                                                                 \
    });
        // Different ids may name the same operation; the six centring commands, for one, all reach
        // ToggleCenter. A forwarded command that gets no enabler further down stays enabled even
        // when nothing is selected, so the null test in its handler is needed.
        QUILLFEN_VIEW_FORWARDS(QUILLFEN_FORWARD_ROW)
#undef QUILLFEN_FORWARD_ROW
#define QUILLFEN_COLOUR_ROW(command, operation)                                                    \
    run({command}, [](TView& view, int) {                                                          \
        if (TStorageObjectMain* page = view.GetRoot())                                             \
            page->operation();                                                                     \
    });
        QUILLFEN_PAGE_COLOURS(QUILLFEN_COLOUR_ROW)
#undef QUILLFEN_COLOUR_ROW

        run({CM_FORMATFORM}, [](TView& view, int) {
            // The dialog opened is that of the form GetForm answers, not that of the selected
            // element, so the command can be given from an element within a form. Without a
            // selection or a form nothing happens.
            if (TStorageObject* selected = view.GetSelectedElement())
                if (TSOLayout* form = selected->GetForm())
                    form->EditProperties();
        });
        // Accepts a selected form as well as an element that has one. The null test comes first
        // because both other tests go through the pointer.
        enable({CM_FORMATFORM}, [](TView& view, TCommandEnabler& enabler) {
            TStorageObject* selected = view.GetSelectedElement();
            enabler.Enable(selected && (selected->GetKind() == ekForm || selected->GetForm()));
        });

        // OK stores the title and marks the page modified.
        run({CM_FILEPAGETITLE}, [](TView& view, int) { ViewDialogs().RunPageTitleDialog(view); });
        // The path is tested again although the enabler has the same condition, since Process runs
        // a handler without asking the enabler and the dialog must not get an empty path. The &&
        // keeps the order: no path, no dialog; and any answer but IDOK leaves the page's modified
        // state as it was.
        run({CM_FILEPAGEPASSWORD}, [](TView& view, int) {
            if (!view.GetDocPath().empty() &&
                ViewDialogs().RunPagePasswordDialog(view, view.GetDocPath()) == IDOK)
                view.SetModified();
        });
        // Greyed until the page has a path. Keep this condition in step with the one in the
        // handler, or the command could be offered and then do nothing.
        enable({CM_FILEPAGEPASSWORD}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(!view.GetDocPath().empty());
        });
        run({CM_COLORBACKGROUNDIMAGE}, [](TView& view, int) { view.CmBackgroundImage(); });
        run({CM_COLORSHOWBACKGROUND}, [](TView& view, int) { view.CmShowBackground(); });
        // The view receives the enabler itself and sets the state on it. Where the view answers a
        // bool instead, as CeInsertListItem does, the row passes that answer to Enable.
        enable({CM_COLORSHOWBACKGROUND},
               [](TView& view, TCommandEnabler& enabler) { view.CeShowBackground(enabler); });
        run({CM_TOGGLEBACKGROUND}, [](TView& view, int) { view.CmToggleBackground(); });
        // Needs a background bitmap and not just a page. A view without a page root gets the
        // command greyed, as the && stops at the null page.
        enable({CM_TOGGLEBACKGROUND}, [](TView& view, TCommandEnabler& enabler) {
            TStorageObjectMain* page = view.GetRoot();
            enabler.Enable(page && page->GetBackgroundBitmap());
        });

        // The three text insertions share InsertNewText and differ in the paragraph kind they
        // pass. None of them has an enabler, so they are offered whatever is selected.
        run({CM_INSERTHEADER}, [](TView& view, int) { view.InsertNewText(pkH1); });
        run({CM_INSERTTEXT}, [](TView& view, int) { view.InsertNewText(pkP); });
        run({CM_INSERTRAWHTML}, [](TView& view, int) { view.InsertNewText(pkRawHtml); });
        run({CM_INSERTRULE}, [](TView& view, int) { view.CmInsertRule(); });
        run({CM_INSERTLIST}, [](TView& view, int) { view.CmInsertList(); });
        run({CM_INSERTLISTITEM}, [](TView& view, int) { view.CmInsertListItem(); });
        enable({CM_INSERTLISTITEM}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(view.CeInsertListItem());
        });
        run({CM_INSERTIMAGE}, [](TView& view, int) { view.CmInsertImage(); });
        // A counter is an image as well, which a raw-HTML block cannot hold.
        enable({CM_INSERTIMAGE, CM_INSERTCOUNTER}, [](TView& view, TCommandEnabler& enabler) {
            // This asks what the selection is not. A selection that is no text has the kind -1,
            // which differs from pkRawHtml, so both commands stay enabled there too.
            enabler.Enable(SelectedKind(view) != pkRawHtml);
        });
        run({CM_INSERTCOUNTER}, [](TView& view, int) { view.CmInsertCounter(); });
        run({CM_INSERTFORM}, [](TView& view, int) { view.CmInsertForm(); });
        // Keeps a form from being inserted into another form. What counts is the container that is
        // active in the root, not the selected element.
        enable({CM_INSERTFORM}, [](TView& view, TCommandEnabler& enabler) {
            TSOLayout* root = TStorageObject::RootOfView(&view);
            TStorageObject* active = root ? root->GetActiveContainer() : nullptr;
            // A missing root or active container makes the inner test false and so enables the
            // command; it is greyed only when there is an active container and that container has
            // a form.
            enabler.Enable(!(active && active->GetForm()));
        });
        // The ids are listed once and used for both handler and enabler, so an input command added
        // here gets both and cannot end up enabled outside a form by omission.
        const std::initializer_list<int> inputs = {
            CM_INSERTCHECKBOX,      CM_INSERTHIDDENFIELD,  CM_INSERTMULTILINEFIELD,
            CM_INSERTPASSWORDFIELD, CM_INSERTRADIOBUTTON,  CM_INSERTTEXTFIELD,
            CM_INSERTRESETBUTTON,   CM_INSERTSUBMITBUTTON, CM_INSERTINPUT};
        // The one handler here that uses its id: CmInsertInput receives it and can tell from it
        // which input was asked for.
        run(inputs, [](TView& view, int id) { view.CmInsertInput(id); });
        enable(inputs, EnableFormInputs);

        // Six ids for one action. Like the inputs, they share a list so that handler and enabler
        // cover the same commands.
        const std::initializer_list<int> deletes = {CM_DELETEELEMENT,     CM_DELETEELEMENT2,
                                                    CM_DELETELIST,        CM_DELETEELEMENT3,
                                                    CM_DELETETHISELEMENT, CM_DELETELISTITEM};
        run(deletes, [](TView& view, int) { view.DeleteRoad(); });
        // The page itself cannot be deleted by these commands, so they are greyed while it is the
        // selection. The handler does not repeat the test.
        enable(deletes, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(!view.IsPageSelected());
        });
        // Goes through the view's key handler as a press of the Delete key, so that the menu
        // command and the key share one path and a change to the key's behaviour reaches both.
        run({CM_EDITDELETE}, [](TView& view, int) { view.EvKeyDown(VK_DELETE, 1, 0); });
        run({CM_EDITUNDELETE}, [](TView& view, int) { view.CmEditUndelete(); });
        enable({CM_EDITUNDELETE}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(view.CeEditUndelete());
        });
        run({CM_EDITCUT}, [](TView& view, int) {
            if (TStorageObject* selected = view.GetSelectedElement())
                selected->CmCut();
        });
        run({CM_EDITCOPY}, [](TView& view, int) {
            if (TStorageObject* selected = view.GetSelectedElement())
                selected->CmCopy();
        });
        // One condition for three rows with different handlers: each of them acts on a selected
        // range and has nothing to work on without one.
        enable({CM_EDITDELETE, CM_EDITCUT, CM_EDITCOPY}, EnableSelectionRange);
        // Paste goes to text elements only. For a selection that AsTextElement does not answer as
        // a text, the pointer is null and the command is taken without effect.
        run({CM_EDITPASTE}, [](TView& view, int) {
            if (TStorageObjectText* text = AsTextElement(view.GetSelectedElement()))
                text->CmPaste();
        });
        enable({CM_EDITPASTE}, [](TView& view, TCommandEnabler& enabler) {
            // The clipboard is opened, asked and closed again at once; while an
            // operation of this program holds it open it cannot be opened here.
            bool hasText = false;
            // The tests run from cheap to costly. A selection that is no text settles the matter
            // without touching the clipboard, and AnyOpen must be asked before the session below
            // is made, because that session would itself try to open the clipboard. If either test
            // fails, hasText stays false and Paste is greyed.
            if (SelectedKind(view) != -1 && !TClipboardSession::AnyOpen()) {
                // The session lives to the end of this block, so it is gone before the enabler is
                // set. IsOpen is tested before Clipboard is used, which also leaves Paste greyed
                // when opening fails.
                TClipboardSession session;
                hasText =
                    session.IsOpen() && session.Clipboard().HasFormat(TClipboard::kTextFormat);
            }
            enabler.Enable(hasText);
        });
        // Unselecting means selecting the root layout in place of the element, so there is still a
        // selection afterwards. That is why the enabler below greys the command once the page is
        // selected.
        run({CM_EDITUNSELECTALL}, [](TView& view, int) {
            if (TSOLayout* root = TStorageObject::RootOfView(&view))
                root->Select();
        });
        enable({CM_EDITUNSELECTALL}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(!view.IsPageSelected());
        });

        run({CM_TOOLBOLD}, [](TView& view, int) { view.CmToolBold(); });
        enable({CM_TOOLBOLD},
               [](TView& view, TCommandEnabler& enabler) { view.CeToolBold(enabler); });
        run({CM_TOOLITALIC}, [](TView& view, int) { view.CmToolItalic(); });
        enable({CM_TOOLITALIC},
               [](TView& view, TCommandEnabler& enabler) { view.CeToolItalic(enabler); });
        run({CM_FORMATFORMITEM}, [](TView& view, int) { view.CmFormatFormItem(); });
        enable({CM_FORMATFORMITEM}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(view.CeFormatFormItem());
        });

        // The format enablers of the forwarded commands.
        enable({CM_FORMATH1, CM_FORMATH2, CM_FORMATH3, CM_FORMATH4, CM_FORMATH5, CM_FORMATH6},
               EnableHeading);
        // Two kinds count as normal text here, pkPlain and pkP, and either one sets the check
        // mark. The command stays enabled for other kinds, so a heading can be turned back with
        // it.
        enable({CM_FORMAT12POINT}, [](TView& view, TCommandEnabler& enabler) {
            const int kind = SelectedKind(view);
            enabler.Enable(true);
            enabler.SetCheck(CheckOf(kind == pkPlain || kind == pkP));
        });
        // pkPre is among the enabled kinds so that the command stays available on text that
        // already has the format. For pkP it is enabled and unchecked, for pkPre enabled and
        // checked, and for pkH1 greyed and unchecked.
        enable({CM_FORMATMONOSPACE}, [](TView& view, TCommandEnabler& enabler) {
            const int kind = SelectedKind(view);
            enabler.Enable(kind == pkPlain || kind == pkP || kind == pkPre);
            enabler.SetCheck(CheckOf(kind == pkPre));
        });
        // Follows the same pattern as the monospace row with pkBlockquote as the checked kind. The
        // two formats exclude each other: on a pkPre text this command is greyed, and on a
        // pkBlockquote text the monospace one is.
        enable({CM_FORMATINDENT}, [](TView& view, TCommandEnabler& enabler) {
            const int kind = SelectedKind(view);
            enabler.Enable(kind == pkPlain || kind == pkP || kind == pkBlockquote);
            enabler.SetCheck(CheckOf(kind == pkBlockquote));
        });
        // Applies to the first of the six centring ids. The other five have a handler and no
        // enabler, so Enable simply enables them and sets no check mark.
        enable({CM_FORMATCENTER},
               [](TView& view, TCommandEnabler& enabler) { view.CeFormatCenter(enabler); });
        // The rule and list commands both forward to EditProperties, which acts on whatever is
        // selected. Their enablers are what ties each command to its own kind of element.
        enable({CM_FORMATRULE}, [](TView& view, TCommandEnabler& enabler) {
            enabler.Enable(KindOf(view.GetSelectedElement()) == ekHR);
        });
        // A list item is accepted along with the list, so the command is also offered while one
        // item is selected.
        enable({CM_FORMATLIST}, [](TView& view, TCommandEnabler& enabler) {
            const auto kind = KindOf(view.GetSelectedElement());
            enabler.Enable(kind == ekList || kind == ekListItem);
        });

        // Taken and done nothing with, or greyed.
        run({CM_DOCOPTIONS, CM_FILESPARE}, DoNothing);
        // The three rows look alike in a menu but differ in Process: CM_ELEMENTPROPERTIES2 has its
        // forwarded handler and CM_FILESPARE the empty one, so both are taken, while CM_FILESPARE2
        // has none and is answered with false.
        enable({CM_ELEMENTPROPERTIES2, CM_FILESPARE, CM_FILESPARE2}, Disable);
        return rows;
    }();
    // Uses find and not indexing, since an unknown id must not gain a row; Process and Enable both
    // rely on null to recognise a command that belongs elsewhere.
    const auto row = table.find(id);
    return row != table.end() ? &row->second : nullptr;
}

// The result says whether the command was taken, not whether it changed anything: a handler that
// finds no selection or whose dialog is cancelled still gives true.
bool TViewCommandTable::Process(int id)
{
    const TRow* row = Find(id);
    // The row is tested before its handler, as the second test reads through the pointer. A row
    // with an enabler alone is treated like an unknown id.
    if (row == nullptr || row->run == nullptr)
        return false;
    row->run(fView, id);
    return true;
}

void TViewCommandTable::Enable(TCommandEnabler& enabler)
{
    const TRow* row = Find(enabler.GetId());
    if (row == nullptr)
        return;
    // A row's own enabler comes first, even when the row has no handler, which is how
    // CM_FILESPARE2 gets greyed. The handler matters only when there is no enabler.
    if (row->enable != nullptr)
        row->enable(fView, enabler);
    else if (row->run != nullptr)
        enabler.Enable(true);
}
