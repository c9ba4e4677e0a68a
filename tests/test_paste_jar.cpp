// The clipboard jar on an in-memory clipboard and on the desktop's clipboard:
// what other programs receive, what a paste in the program restores, and how
// a clipboard filled elsewhere, a busy clipboard and refused data are met.
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectImage.h"
#include "settings/TAppData.h"
#include "shell/TPasteJar.h"
#include "shell/kvadWindowView.h"
#include "support/TMemoryClipboard.h"
#include "text/TStorageObjectText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{

class PasteJar : public ::testing::Test
{
  protected:
    void SetUp() override { TAppData::ResetForTesting(); }
    void TearDown() override { TAppData::ResetForTesting(); }

    // A paragraph holding chars: ESC carries a new image (width 7), CR a new
    // line break; each character takes format.
    std::unique_ptr<TStorageObjectText> MakeText(const std::string& chars,
                                                 const TCharData& format = TCharData())
    {
        auto text = std::make_unique<TStorageObjectText>(nullptr, &view, pkP);
        for (char c : chars) {
            TCharData record = format;
            if (c == 27) {
                auto* image = new TStorageObjectImage(text.get(), &view);
                image->SetWidth(7);
                record.fObject = image;
            } else if (c == 13) {
                record.fObject = new TStorageObjectEOL(text.get(), &view);
            }
            text->AppendChar(c, record);
        }
        return text;
    }

    static std::string Styles(TStorageObjectText& text)
    {
        std::string out;
        for (const TCharData& data : text.GetCharData())
            out += (data.fStyle & csBold) ? 'B' : '.';
        return out;
    }

    kvadWindowView view;
};

} // namespace

TEST_F(PasteJar, KeptPhraseTagsTravelWithTheCharactersAndOutliveTheirText)
{
    TMemoryClipboard clipboard;
    auto source = MakeText("ab");
    const TKeptTagRef kept = TKeptTag::Make(TKeptTagRef(), "SPAN", 0, "CLASS=k");
    source->GetCharData()[1].fKept = kept;

    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 2));
    source.reset(); // the jar and the pasted characters hold the tag on

    auto target = MakeText("xy");
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 1, TCharData(), target.get()));
    EXPECT_EQ(target->GetText(), "xaby ");
    EXPECT_FALSE(target->GetCharData()[1].fKept);
    EXPECT_EQ(target->GetCharData()[2].fKept, kept);
    EXPECT_EQ(target->GetCharData()[2].fKept->GetAttributes(), "CLASS=k");
}

TEST_F(PasteJar, CopyKeepsFormatsAndInlineElementsInsideAndGivesPlainTextOutside)
{
    TMemoryClipboard clipboard;
    // "ab" ESC "c" CR "d": "b" to "c" bold and linked, "b" highlighted,
    // size step 12 everywhere.
    auto source = MakeText("ab\x1b"
                           "c\rd",
                           TCharData(nullptr, nullptr, 0x83, 12, 0));
    auto* link = new TStorageObjectAnchor(source.get(), &view);
    source->SetLink(1, 4, link);
    for (int i = 1; i <= 3; ++i)
        source->GetCharData()[i].fStyle |= csBold;
    source->SetSelectedBit(1, 2);

    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 1, 5));
    EXPECT_EQ(clipboard.opens, 1);
    EXPECT_EQ(clipboard.closes, 1);
    // Other programs get a blank for the image and the line break's CR alone.
    EXPECT_EQ(clipboard.Data(TClipboard::kTextFormat), "b c\r");
    EXPECT_EQ(clipboard.Data(clipboard.RegisterFormat("KVAD_HTML")), std::string("ZEK\0", 4));

    const auto& entries = jar.GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    for (const TCharData& entry : entries) {
        EXPECT_EQ(entry.fLink, nullptr);
        EXPECT_EQ(entry.fSizeStep, 0);
        EXPECT_EQ(entry.fSizeCode, 0x83);
        EXPECT_EQ(entry.fStyle & csSelected, 0u);
    }
    EXPECT_EQ(entries[0].fStyle, std::uint32_t(csBold));
    ASSERT_NE(entries[1].fObject, nullptr);
    EXPECT_NE(entries[1].fObject, source->GetCharData()[2].fObject);
    EXPECT_EQ(entries[1].fObject->GetKind(), ekImage);
    EXPECT_EQ(entries[1].fObject->GetView(), nullptr);
    EXPECT_EQ(entries[2].fObject, nullptr);
    ASSERT_NE(entries[3].fObject, nullptr);
    EXPECT_EQ(entries[3].fObject->GetKind(), ekEOL);

    // Pasted twice into another text: each paste has its own new copies,
    // the image character is ESC again, links are gone, the size step is
    // the caller's.
    auto target = MakeText("xy");
    const TCharData current(nullptr, nullptr, 0, -4, 0);
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 1, current, target.get()));
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 1, current, target.get()));
    EXPECT_EQ(target->GetText(), "xb\x1b"
                                 "c\rb\x1b"
                                 "c\ry ");
    ASSERT_EQ(target->GetCharData().size(), target->GetText().size());
    EXPECT_EQ(Styles(*target), ".BBB.BBB...");
    TStorageObject* first = target->GetCharData()[2].fObject;
    TStorageObject* second = target->GetCharData()[6].fObject;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, entries[1].fObject);
    EXPECT_EQ(dynamic_cast<TStorageObjectImage*>(first)->GetWidth(), 7);
    EXPECT_EQ(first->GetParent(), target.get());
    EXPECT_EQ(first->GetView(), &view);
    EXPECT_EQ(target->GetCharData()[4].fObject->GetKind(), ekEOL);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(target->GetCharData()[i].fLink, nullptr);
        EXPECT_EQ(target->GetCharData()[i].fSizeStep, -4);
        EXPECT_EQ(target->GetCharData()[i].fSizeCode, 0x83);
    }
    EXPECT_EQ(clipboard.opens, clipboard.closes);
}

TEST_F(PasteJar, IntoARawHtmlBlockComesTheTextAlone)
{
    TMemoryClipboard clipboard;
    auto source = MakeText("a\x1b"
                           "b\rc");
    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 5));
    auto raw = MakeText("");
    raw->SetParagraphKind(pkRawHtml);
    ASSERT_TRUE(jar.Paste(raw->GetText(), raw->GetCharData(), 0, TCharData(), raw.get()));
    // No image and no ESC byte: a blank where the image was; the line break
    // is text too and stays.
    EXPECT_EQ(raw->GetText(), "a b\rc ");
    EXPECT_EQ(raw->GetCharData()[1].fObject, nullptr);
    ASSERT_NE(raw->GetCharData()[3].fObject, nullptr);
    EXPECT_EQ(raw->GetCharData()[3].fObject->GetKind(), ekEOL);
    std::ostringstream out;
    int column = 0;
    raw->WriteHtml(out, "", column);
    EXPECT_EQ(out.str(), "a b\rc \n");
}

TEST_F(PasteJar, PastedCharactersTakeTheImpliedBitsOfTheBlockPastedInto)
{
    TMemoryClipboard clipboard;
    // Copied from a heading: bold of its own and the heading's implied bit.
    auto source = MakeText("ab", TCharData(nullptr, nullptr, 0, 16, csBold | csHeading));
    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 2));

    struct Case {
        int kind;
        std::uint32_t implied;
    } cases[] = {{pkP, 0}, {pkAddress, csAddress}, {pkH5, csHeading}, {pkPre, csPre}};
    for (const Case& c : cases) {
        TStorageObjectText target(nullptr, &view, c.kind);
        const TCharData current(nullptr, nullptr, 0, 0, c.implied);
        ASSERT_TRUE(jar.Paste(target.GetText(), target.GetCharData(), 0, current, &target));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(target.GetCharData()[i].fStyle, csBold | c.implied) << c.kind << " " << i;
    }
}

TEST_F(PasteJar, TextFromAnotherProgramTakesTheCurrentFormat)
{
    TMemoryClipboard clipboard;
    auto source = MakeText("abc", TCharData(nullptr, nullptr, 0, 0, csBold));
    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 3));
    ASSERT_EQ(jar.GetEntries().size(), 3u);

    // Another program's text of the same length: the jar is forgotten.
    clipboard.PutTextFromOtherProgram("a\tb\r\nc");
    auto target = MakeText("z");
    auto* link = new TStorageObjectAnchor(target.get(), &view);
    target->SetLink(0, 1, link);
    const TCharData current(nullptr, link, 0x42, 8, csItalic);
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 1, current, target.get()));
    EXPECT_TRUE(jar.GetEntries().empty());
    // The tab is a blank, the LF is gone, the CR is a new line break.
    EXPECT_EQ(target->GetText(), "za b\rc ");
    for (int i = 1; i <= 5; ++i) {
        const TCharData& data = target->GetCharData()[i];
        EXPECT_EQ(data.fLink, link);
        EXPECT_EQ(data.fSizeCode, 0x42);
        EXPECT_EQ(data.fSizeStep, 8);
        EXPECT_EQ(data.fStyle, std::uint32_t(csItalic));
        EXPECT_EQ(data.fObject != nullptr, i == 4) << i;
    }
    TStorageObject* lineBreak = target->GetCharData()[4].fObject;
    EXPECT_EQ(lineBreak->GetKind(), ekEOL);
    EXPECT_EQ(lineBreak->GetParent(), target.get());
}

TEST_F(PasteJar, ControlBytesFromAnotherProgramBecomeBlanks)
{
    TMemoryClipboard clipboard;
    TPasteJar jar;
    std::string controls;
    for (int c = 1; c < 32; ++c)
        controls += char(c);
    clipboard.PutTextFromOtherProgram("<" + controls + "\x7F>");
    auto target = MakeText("");
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 0, TCharData(), target.get()));
    // The tab a blank, the LF gone, the CR a line break, every other control
    // byte (ESC among them) a blank; DEL is no C0 control and stays.
    const std::string expected = "<" + std::string(11, ' ') + "\r" + std::string(18, ' ') + "\x7F>";
    EXPECT_EQ(target->GetText(), expected + " ");
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(target->GetCharData()[i].fObject != nullptr, expected[i] == '\r') << i;
}

TEST_F(PasteJar, BusyClipboardAndRefusedDataChangeNothingThatCannotBeKept)
{
    TMemoryClipboard clipboard;
    auto source = MakeText("abc");
    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 2));

    // Busy: the copy fails with the jar emptied; a paste changes nothing.
    clipboard.busy = true;
    EXPECT_FALSE(jar.Copy(source->GetText(), source->GetCharData(), 1, 3));
    EXPECT_TRUE(jar.GetEntries().empty());
    EXPECT_FALSE(jar.Paste(source->GetText(), source->GetCharData(), 0, TCharData(), source.get()));
    EXPECT_EQ(source->GetText(), "abc ");
    clipboard.busy = false;

    // No room for the marker: only the text goes, and a paste is plain.
    clipboard.refused = {jar.GetFormat()};
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 2));
    EXPECT_TRUE(jar.GetEntries().empty());
    EXPECT_EQ(clipboard.Data(TClipboard::kTextFormat), "ab");
    const TCharData current(nullptr, nullptr, 0, 0, csBold);
    ASSERT_TRUE(jar.Paste(source->GetText(), source->GetCharData(), 3, current, source.get()));
    EXPECT_EQ(source->GetText(), "abcab ");
    EXPECT_EQ(source->GetCharData()[4].fStyle, std::uint32_t(csBold));

    // No room for the text: only the marker; a paste finds no text.
    clipboard.refused = {TClipboard::kTextFormat};
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 2));
    EXPECT_EQ(jar.GetEntries().size(), 2u);
    EXPECT_FALSE(jar.Paste(source->GetText(), source->GetCharData(), 0, current, source.get()));
    EXPECT_EQ(source->GetText(), "abcab ");
    EXPECT_EQ(clipboard.opens, clipboard.closes);
    EXPECT_FALSE(TClipboardSession::AnyOpen());
}

TEST_F(PasteJar, DesktopClipboardCarriesUnicodeTextWithLineFeeds)
{
    ASSERT_NE(QGuiApplication::clipboard(), nullptr);
    // "é" CR "€": code page 1252 bytes 0xE9 and 0x80.
    auto source = MakeText("\xe9\r\x80\x1b");
    TPasteJar jar;
    ASSERT_TRUE(jar.Copy(source->GetText(), source->GetCharData(), 0, 4));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromUtf8("\xc3\xa9\n\xe2\x82\xac "));
    EXPECT_TRUE(data->hasFormat("application/x-KVAD_HTML"));

    // Back in the program: the jar still matches, so the image returns.
    auto target = MakeText("");
    ASSERT_TRUE(jar.Paste(target->GetText(), target->GetCharData(), 0, TCharData(), target.get()));
    EXPECT_EQ(target->GetText(), "\xe9\r\x80\x1b ");
    ASSERT_NE(target->GetCharData()[3].fObject, nullptr);
    EXPECT_EQ(target->GetCharData()[3].fObject->GetKind(), ekImage);

    // Another program's text: LF ends become line breaks; a character the
    // code page lacks arrives as "?".
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\ny\xe2\x86\x92"));
    auto plain = MakeText("");
    ASSERT_TRUE(jar.Paste(plain->GetText(), plain->GetCharData(), 0, TCharData(), plain.get()));
    EXPECT_EQ(plain->GetText(), "x\ry? ");
    ASSERT_NE(plain->GetCharData()[1].fObject, nullptr);
    EXPECT_EQ(plain->GetCharData()[1].fObject->GetKind(), ekEOL);
    EXPECT_TRUE(jar.GetEntries().empty());
}
