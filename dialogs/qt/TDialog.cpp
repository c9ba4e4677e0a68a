#include "dialogs/qt/TDialog.h"

#include "platform/THelpEngine.h"
#include "platform/TValidator.h"
#include "platform/qt/QtConvert.h"
#include "shell/kvadApp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QValidator>
#include <QVariant>

#include <algorithm>
#include <cstdlib>

// The pictures of the dialogs are compiled into the library; a static library
// registers them only when asked.
static void InitDialogPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(dialog_pictures);
        return true;
    }();
    (void)done;
}

namespace
{

// a * b / c rounded half away from zero, as dialog units are converted.
int MulDiv(int a, int b, int c)
{
    long long product = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// "&x" marks x as the mnemonic, "&&" stands for "&".
bool HasMnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return true;
        ++i;
    }
    return false;
}

// A carriage return in a label's text breaks the line, as in message boxes.
QString LabelText(const std::string& text)
{
    QString shown = ToQString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string StripMnemonic(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        plain += text[i];
    }
    return plain;
}

QString PicturePath(const char* name)
{
    return QStringLiteral(":/dialogs/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

// The typing rule of a validator, applied by the edit to every change the user makes.
class TTypingRule : public QValidator
{
  public:
    TTypingRule(TValidator& validator, QObject* parent) : QValidator(parent), fValidator(validator)
    {
    }
    State validate(QString& input, int&) const override
    {
        bool complete = true;
        std::string text = ToCodePage1252(input, &complete);
        if (!complete)
            return Invalid;
        return fValidator.IsValidInput(text) ? Acceptable : Invalid;
    }

  private:
    TValidator& fValidator;
};

// The property of an edit that keeps the limit SetTextLimit gave it.
const char kTypingLimit[] = "quillfenTypingLimit";

// Wider and taller than any text a dialog shows.
const QRect kRoomForAnyText(0, 0, 1 << 20, 1 << 20);

// The text of a label, a button or a group box is not cut by the control's
// edges: a label's text, wrapped at its width, fits its height; a button's
// single line fits the room its style leaves beside the frame or the indicator.
bool ShowsWhole(const QWidget* control)
{
    const QFontMetrics metrics(control->font());
    auto fits = [&](const QString& text, const QRect& room, int flags) {
        const QRect needs =
            metrics.boundingRect(QRect(0, 0, room.width(), kRoomForAnyText.height()), flags, text);
        return text.isEmpty() || (needs.width() <= room.width() && needs.height() <= room.height());
    };
    auto button = [&](const QAbstractButton* b, QStyle::SubElement contents) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(contents, &option, b);
        return fits(b->text(), room, Qt::TextSingleLine | Qt::TextShowMnemonic);
    };
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int mnemonic = label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
        return fits(label->text(), label->contentsRect(), Qt::TextWordWrap | mnemonic);
    }
    if (auto* push = qobject_cast<const QPushButton*>(control))
        return button(push, QStyle::SE_PushButtonContents);
    if (auto* box = qobject_cast<const QCheckBox*>(control))
        return button(box, QStyle::SE_CheckBoxContents);
    if (auto* radio = qobject_cast<const QRadioButton*>(control))
        return button(radio, QStyle::SE_RadioButtonContents);
    if (auto* group = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        // The title stays as far from the right edge as from the left one.
        return group->title().isEmpty() || title.right() + title.left() < group->width();
    }
    return true;
}

} // namespace

TDialog::TDialog(QWidget* parent, const TDialogTemplate& dialogTemplate)
    : QDialog(parent), fTemplate(dialogTemplate)
{
    InitDialogPictures();
    Qt::WindowFlags flags = Qt::Dialog;
    if (fTemplate.style & kDlgBorderOnly) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (fTemplate.style & kDlgSysMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(ToQString(fTemplate.caption));

    QFont font(QString::fromLatin1(fTemplate.fontFace));
    font.setPointSize(fTemplate.pointSize);
    setFont(font);
    // The dialog base units: the average width of the 52 letters, rounded, and
    // the height a line of the face takes as it is laid out (its ascent plus
    // descent, rounded up), so that eight units hold a line of any face.
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int lettersWidth = metrics.horizontalAdvance(letters);
    const int lineHeight =
        metrics.boundingRect(kRoomForAnyText, Qt::TextWordWrap, letters).height();
    fBaseUnits = TSize((lettersWidth / 26 + 1) / 2, std::max(metrics.height(), lineHeight));

    QButtonGroup* radios = nullptr;
    for (std::size_t i = 0; i < fTemplate.controlCount; ++i) {
        const TDialogControl& c = fTemplate.controls[i];
        if (c.kind != TControlKind::RadioButton) {
            radios = nullptr;
        } else if (radios == nullptr || (c.style & kCtlGroup)) {
            radios = new QButtonGroup(this);
            radios->setExclusive(true);
            fRadioGroups.push_back(radios);
        }
        QWidget* widget = CreateControl(c);
        if (radios != nullptr)
            radios->addButton(static_cast<QAbstractButton*>(widget));
        fControls.emplace_back(c.id, widget);
    }

    // A label's mnemonic moves the focus to the next control the Tab key reaches.
    for (std::size_t i = 0; i < fControls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(fControls[i].second);
        const TDialogControl& c = fTemplate.controls[i];
        if (label == nullptr || c.kind == TControlKind::Icon || c.kind == TControlKind::Bitmap)
            continue;
        QWidget* buddy = nullptr;
        if (HasMnemonic(c.text)) {
            for (std::size_t j = i + 1; j < fControls.size() && buddy == nullptr; ++j)
                if (fControls[j].second->focusPolicy() & Qt::TabFocus)
                    buddy = fControls[j].second;
        }
        if (buddy != nullptr) {
            label->setText(LabelText(c.text));
            label->setBuddy(buddy);
        } else {
            label->setText(LabelText(StripMnemonic(c.text)));
        }
    }
    // Group boxes stay behind the controls they frame.
    for (auto& entry : fControls)
        if (qobject_cast<QGroupBox*>(entry.second))
            entry.second->lower();

    // Where a text of the template would be cut in this face, the whole dialog
    // grows by a pixel of average character width at a time, so that its
    // controls keep their places relative to each other.
    const int widest = 2 * fBaseUnits.cx;
    LayOut();
    while (!TextsShowWhole() && fBaseUnits.cx < widest) {
        ++fBaseUnits.cx;
        LayOut();
    }
}

TDialog::~TDialog()
{
    // The edits outlive the validators (they go with the QDialog base): detach
    // the typing rules before a last focus change consults them.
    for (const auto& entry : fValidators)
        if (auto* edit = ControlAs<QLineEdit>(entry.first))
            edit->setValidator(nullptr);
}

TRect TDialog::MapDialogRect(const TRect& units) const
{
    const int left = MulDiv(units.left, fBaseUnits.cx, 4);
    const int top = MulDiv(units.top, fBaseUnits.cy, 8);
    return TRect(left, top, left + MulDiv(units.Width(), fBaseUnits.cx, 4),
                 top + MulDiv(units.Height(), fBaseUnits.cy, 8));
}

void TDialog::GrowBaseUnits(const TSize& atLeast)
{
    if (atLeast.cx <= fBaseUnits.cx && atLeast.cy <= fBaseUnits.cy)
        return;
    fBaseUnits = TSize(std::max(fBaseUnits.cx, atLeast.cx), std::max(fBaseUnits.cy, atLeast.cy));
    LayOut();
}

void TDialog::LayOut()
{
    const TRect client = MapDialogRect(TRect(0, 0, fTemplate.cx, fTemplate.cy));
    setFixedSize(client.Width(), client.Height());
    for (std::size_t i = 0; i < fControls.size(); ++i) {
        const TDialogControl& c = fTemplate.controls[i];
        QWidget* widget = fControls[i].second;
        TRect place = MapDialogRect(TRect(TPoint(c.x, c.y), TSize(c.cx, c.cy)));
        switch (c.kind) {
        case TControlKind::Icon: {
            // An icon keeps its own size.
            QSize natural = static_cast<QLabel*>(widget)->pixmap().size();
            place = TRect(place.TopLeft(), TSize(natural.width(), natural.height()));
            break;
        }
        case TControlKind::ComboBox:
            // The template's height includes the drop-down list; the box itself is one line.
            place.bottom = place.top + widget->sizeHint().height();
            break;
        case TControlKind::LText:
        case TControlKind::CText:
        case TControlKind::RText:
            // A label drawn shorter than a line still shows its line.
            place.bottom = std::max(place.bottom, place.top + fBaseUnits.cy);
            break;
        default:
            break;
        }
        widget->setGeometry(ToQRect(place));
    }
}

bool TDialog::TextsShowWhole() const
{
    for (std::size_t i = 0; i < fControls.size(); ++i) {
        const TDialogControl& c = fTemplate.controls[i];
        if (c.kind != TControlKind::Icon && c.kind != TControlKind::Bitmap &&
            !ShowsWhole(fControls[i].second))
            return false;
    }
    return true;
}

QWidget* TDialog::CreateControl(const TDialogControl& c)
{
    const QString text = ToQString(c.text);
    QWidget* widget = nullptr;
    switch (c.kind) {
    case TControlKind::PushButton:
    case TControlKind::DefPushButton: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(true);
        if (c.kind == TControlKind::DefPushButton) {
            button->setDefault(true);
            if (fDefaultId == 0)
                fDefaultId = c.id;
        }
        connect(button, &QAbstractButton::clicked, this, [this, id = c.id] { Command(id); });
        widget = button;
        break;
    }
    case TControlKind::CheckBox:
    case TControlKind::RadioButton: {
        QAbstractButton* button = nullptr;
        if (c.kind == TControlKind::CheckBox) {
            button = new QCheckBox(text, this);
        } else {
            auto* radio = new QRadioButton(text, this);
            radio->setAutoExclusive(false); // the dialog's button groups decide
            button = radio;
        }
        connect(button, &QAbstractButton::clicked, this, [this, id = c.id] { Command(id); });
        widget = button;
        break;
    }
    case TControlKind::Edit:
        if (c.style & kCtlMultiline) {
            auto* edit = new QPlainTextEdit(this);
            edit->setTabChangesFocus(true);
            edit->setReadOnly(c.style & kCtlReadOnly);
            edit->setLineWrapMode((c.style & kCtlAutoHScroll) ? QPlainTextEdit::NoWrap
                                                              : QPlainTextEdit::WidgetWidth);
            edit->setPlainText(text);
            if (!(c.style & kCtlWantReturn))
                edit->installEventFilter(this);
            widget = edit;
        } else {
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly(c.style & kCtlReadOnly);
            if (c.style & kCtlPassword)
                edit->setEchoMode(QLineEdit::Password);
            widget = edit;
        }
        break;
    case TControlKind::LText:
    case TControlKind::CText:
    case TControlKind::RText: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment align = c.kind == TControlKind::CText   ? Qt::AlignHCenter
                              : c.kind == TControlKind::RText ? Qt::AlignRight
                                                              : Qt::AlignLeft;
        label->setAlignment(align | Qt::AlignTop);
        widget = label; // its text is set when the buddies are known
        break;
    }
    case TControlKind::GroupBox:
        widget = new QGroupBox(ToQString(StripMnemonic(c.text)), this);
        break;
    case TControlKind::ComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(!(c.style & kCtlDropDownList));
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Its edit takes Enter for itself; here Enter presses the default button.
        if (combo->isEditable())
            combo->installEventFilter(this);
        if (c.style & kCtlSort)
            combo->model()->sort(0);
        widget = combo;
        break;
    }
    case TControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->setSortingEnabled(c.style & kCtlSort);
        widget = list;
        break;
    }
    case TControlKind::Icon:
    case TControlKind::Bitmap: {
        auto* picture = new QLabel(this);
        QPixmap pixmap(PicturePath(c.text));
        picture->setPixmap(pixmap);
        if (c.kind == TControlKind::Bitmap)
            picture->setScaledContents(true);
        widget = picture;
        break;
    }
    }

    if (c.style & kCtlDisabled)
        widget->setEnabled(false);
    if (c.style & kCtlHidden)
        widget->hide();
    if ((c.style & kCtlNoTabStop) && (widget->focusPolicy() & Qt::TabFocus))
        widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

QWidget* TDialog::Control(int id) const
{
    for (const auto& entry : fControls)
        if (entry.first == id)
            return entry.second;
    return nullptr;
}

void TDialog::EnsureSetup()
{
    if (fSetUp)
        return;
    fSetUp = true;
    SetupWindow();
}

void TDialog::SetupWindow()
{
    CentreOnScreen();
    for (const auto& entry : fControls) {
        QWidget* w = entry.second;
        if (w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->selectAll();
            break;
        }
    }
}

void TDialog::CentreOnScreen()
{
    if (!isWindow())
        return; // a dialog placed inside another window (a page of a sheet) stays where it is
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    // The frame is known once the window exists.
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    const QSize outer = frameGeometry().size();
    fCentredSize = outer;
    move(area.left() + (area.width() - outer.width()) / 2,
         area.top() + (area.height() - outer.height()) / 2);
}

int TDialog::Execute()
{
    EnsureSetup();
    fEndCode = 0;
    TDialogHandler handler = CurrentDialogHandler();
    if (handler)
        return handler(*this);
    exec();
    return fEndCode != 0 ? fEndCode : kIdCancel;
}

void TDialog::Open()
{
    EnsureSetup();
    fEndCode = 0;
    show();
}

void TDialog::EndDialog(int code)
{
    fEndCode = code;
    done(code);
}

void TDialog::Command(int id)
{
    switch (id) {
    case kIdOK:
        CmOk();
        break;
    case kIdCancel:
        CmCancel();
        break;
    case kIdHelp:
        CmHelp();
        break;
    default:
        break;
    }
}

void TDialog::CmOk()
{
    if (CanClose())
        EndDialog(kIdOK);
}

void TDialog::CmCancel()
{
    EndDialog(kIdCancel);
}

void TDialog::CmHelp()
{
    if (fHelpContext != 0)
        ShowHelpContext(kvadApp::HelpFilePath, fHelpContext);
    else
        ShowHelpContents(kvadApp::HelpFilePath);
}

bool TDialog::CanClose()
{
    for (const auto& entry : fControls)
        if (fValidators.count(entry.first) != 0 && !ValidateControl(entry.first))
            return false;
    return true;
}

bool TDialog::ValidateControl(int id)
{
    TValidator* validator = GetValidator(id);
    if (validator == nullptr || validator->Valid(GetControlText(id)))
        return true;
    FocusControl(id);
    return false;
}

void TDialog::SetValidator(int editId, std::unique_ptr<TValidator> validator)
{
    auto* edit = ControlAs<QLineEdit>(editId);
    if (edit != nullptr)
        edit->setValidator(validator ? new TTypingRule(*validator, edit) : nullptr);
    fValidators[editId] = std::move(validator);
    if (!fValidators[editId])
        fValidators.erase(editId);
}

TValidator* TDialog::GetValidator(int editId) const
{
    auto found = fValidators.find(editId);
    return found == fValidators.end() ? nullptr : found->second.get();
}

void TDialog::SetTextLimit(int id, int characters)
{
    QLineEdit* edit = ControlAs<QLineEdit>(id);
    auto* combo = ControlAs<QComboBox>(id);
    if (combo != nullptr)
        edit = combo->lineEdit();
    if (edit == nullptr)
        return;
    // A name picked from the list is held whole, as one given is.
    if (combo != nullptr)
        connect(combo, &QComboBox::currentIndexChanged, edit, [combo, edit](int index) {
            if (index >= 0)
                SetWholeText(edit, combo->itemText(index));
        });
    edit->setProperty(kTypingLimit, characters);
    edit->setMaxLength(characters);
    // A longer text given to the edit raised its limit; once the user's text
    // fits the limit again, the limit holds again.
    connect(edit, &QLineEdit::textEdited, edit, [edit, characters](const QString& text) {
        if (text.size() <= characters && edit->maxLength() > characters)
            edit->setMaxLength(characters);
    });
}

std::vector<std::string> TDialog::GetListItems(int id) const
{
    std::vector<std::string> items;
    QWidget* w = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(ToCodePage1252(combo->itemText(i)));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i)
            items.push_back(ToCodePage1252(list->item(i)->text()));
    }
    return items;
}

std::string TDialog::GetControlText(int id) const
{
    QWidget* w = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return ToCodePage1252(edit->text());
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        // Line breaks read as CR LF, as the platform's edits gave them.
        QString text = multi->toPlainText();
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return ToCodePage1252(text);
    }
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return ToCodePage1252(combo->currentText());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        std::string text = ToCodePage1252(label->text());
        return label->buddy() != nullptr ? StripMnemonic(text) : text;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return StripMnemonic(ToCodePage1252(button->text()));
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return ToCodePage1252(group->title());
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentItem() != nullptr ? ToCodePage1252(list->currentItem()->text())
                                              : std::string();
    return std::string();
}

void TDialog::SetWholeText(QLineEdit* edit, const QString& text)
{
    // The limit stops only what is typed.
    const QVariant limit = edit->property(kTypingLimit);
    const int typing = limit.isValid() ? limit.toInt() : edit->maxLength();
    edit->setMaxLength(std::max(typing, int(text.size())));
    edit->setText(text);
}

void TDialog::SetControlText(int id, const std::string& text)
{
    QWidget* w = Control(id);
    QString qtext = ToQString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        SetWholeText(edit, qtext);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        qtext.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        multi->setPlainText(qtext);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->lineEdit() != nullptr)
            SetWholeText(combo->lineEdit(), qtext);
        combo->setCurrentText(qtext);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        // Set at run time, a text shows as it is: no mnemonic.
        label->setBuddy(nullptr);
        label->setText(qtext);
    }
}

std::string TDialog::ShownState(int id) const
{
    QWidget* w = Control(id);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isCheckable() ? (button->isChecked() ? "1" : "0") : std::string();
    return GetControlText(id);
}

void TDialog::RememberShown()
{
    fShown.clear();
    for (const auto& entry : fControls) {
        QWidget* w = entry.second;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))
            fShown.emplace(entry.first, ShownState(entry.first));
    }
}

bool TDialog::IsAsShown(int id) const
{
    auto found = fShown.find(id);
    return found == fShown.end() || found->second == ShownState(id);
}

bool TDialog::IsAllAsShown() const
{
    for (const auto& entry : fShown)
        if (entry.second != ShownState(entry.first))
            return false;
    return true;
}

bool TDialog::IsChecked(int id) const
{
    auto* button = ControlAs<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void TDialog::SetChecked(int id, bool checked)
{
    if (auto* button = ControlAs<QAbstractButton>(id))
        button->setChecked(checked);
}

bool TDialog::IsEnabled(int id) const
{
    QWidget* w = Control(id);
    return w != nullptr && w->isEnabled();
}

int TDialog::Press(int id)
{
    if (fEndCode != 0)
        return fEndCode;
    auto* button = ControlAs<QAbstractButton>(id);
    if (button != nullptr && button->isEnabled())
        button->click();
    else if (button == nullptr && id == kIdCancel)
        Command(kIdCancel); // as Escape and closing answer in every dialog
    return fEndCode;
}

void TDialog::FocusControl(int id)
{
    QWidget* w = Control(id);
    if (w == nullptr)
        return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->selectAll();
}

void TDialog::PressDefault()
{
    auto* button = ControlAs<QAbstractButton>(fDefaultId);
    if (button == nullptr)
        Command(kIdOK);
    else if (button->isEnabled())
        button->click();
}

void TDialog::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        PressDefault();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        CmHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Escape: reject
}

bool TDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A multiline edit that does not take Enter for itself, and the edit of a
    // combo box, let it press the default button.
    if (event->type() == QEvent::KeyPress &&
        (qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QComboBox*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            PressDefault();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window manager may frame the window only when it is shown: centre the
    // frame it got.
    if (fSetUp && frameGeometry().size() != fCentredSize)
        CentreOnScreen();
}

void TDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (fTemplate.style & kDlgBorderOnly) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TDialog::reject()
{
    Command(kIdCancel);
}

void TDialog::accept()
{
    Command(kIdOK);
}
