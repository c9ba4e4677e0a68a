// The system clipboard through the toolkit. The desktop's clipboard has no
// open and close: an opening collects what is put, and the close hands it to
// the toolkit in one piece, so other programs never see half a copy.
//
// Text crosses as Unicode with LF line ends: code page 1252 bytes are turned
// into Unicode on the way out (a CR, alone or before LF, becomes LF) and back
// on the way in (each LF not after a CR gets a CR before it, and characters
// the code page lacks become "?", as the old platform's text format gave
// them). A private format travels as the MIME type "application/x-" plus its
// name.
#include "platform/TClipboard.h"

#include "platform/CodePage1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <map>
#include <memory>

namespace
{

constexpr unsigned kFirstPrivateFormat = 0xC000;

std::string ToDesktopText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += bytes[i];
        }
    }
    return CodePage1252ToUtf8(text);
}

std::string FromDesktopText(const QString& text)
{
    const std::string bytes = Utf8ToCodePage1252(text.toStdString());
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += bytes[i];
    }
    return out;
}

class TQtClipboard : public TClipboard
{
  public:
    unsigned RegisterFormat(const std::string& name) override
    {
        for (const auto& [number, mime] : fFormats)
            if (mime == MimeOf(name))
                return number;
        const unsigned number = kFirstPrivateFormat + unsigned(fFormats.size());
        fFormats[number] = MimeOf(name);
        return number;
    }

    bool Open() override
    {
        if (fOpen || QGuiApplication::instance() == nullptr ||
            QGuiApplication::clipboard() == nullptr)
            return false;
        fOpen = true;
        return true;
    }

    void Close() override
    {
        if (!fOpen)
            return;
        fOpen = false;
        if (fPending)
            QGuiApplication::clipboard()->setMimeData(fPending.release());
    }

    void Empty() override
    {
        if (fOpen)
            fPending = std::make_unique<QMimeData>();
    }

    bool SetData(unsigned format, const std::string& bytes) override
    {
        if (!fOpen || !fPending)
            return false;
        if (format == kTextFormat) {
            fPending->setText(QString::fromStdString(ToDesktopText(bytes)));
            return true;
        }
        const auto found = fFormats.find(format);
        if (found == fFormats.end())
            return false;
        fPending->setData(QString::fromStdString(found->second),
                          QByteArray(bytes.data(), qsizetype(bytes.size())));
        return true;
    }

    bool HasFormat(unsigned format) override
    {
        const QMimeData* data = Current();
        if (data == nullptr)
            return false;
        if (format == kTextFormat)
            return data->hasText();
        const auto found = fFormats.find(format);
        return found != fFormats.end() && data->hasFormat(QString::fromStdString(found->second));
    }

    bool GetData(unsigned format, std::string& bytes) override
    {
        const QMimeData* data = Current();
        if (data == nullptr || !HasFormat(format))
            return false;
        if (format == kTextFormat) {
            bytes = FromDesktopText(data->text());
            bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
            return true;
        }
        const QByteArray raw = data->data(QString::fromStdString(fFormats[format]));
        bytes.assign(raw.constData(), std::size_t(raw.size()));
        return true;
    }

  private:
    static std::string MimeOf(const std::string& name) { return "application/x-" + name; }

    // What a reader sees while open: what this opening has put, else the
    // desktop's clipboard.
    const QMimeData* Current() const
    {
        if (!fOpen)
            return nullptr;
        if (fPending)
            return fPending.get();
        return QGuiApplication::clipboard()->mimeData();
    }

    bool fOpen = false;
    std::unique_ptr<QMimeData> fPending;
    std::map<unsigned, std::string> fFormats;
};

} // namespace

void InstallQtClipboard()
{
    static TQtClipboard system;
    TClipboard::SetSystem(&system);
}
