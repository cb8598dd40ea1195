// SPDX-License-Identifier: MIT
#include "platform/IniFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {
namespace {

using test::ReadAll;

using test::WriteFile;

// Covers the conversion of texts to integers and the reading and saving of INI files. A table of
// texts drives ParseProfileInteger directly, while the fixture gives each of the other tests its
// own temporary folder. Reading tests lay down raw bytes with WriteFile and look at them through
// IniFile. Writing tests change values in memory and call UpdateFile; the bytes on disk or a
// second IniFile then show what was really saved.
struct IntegerCase {
    const char *Text;
    // Empty when the text is no usable number. ReadInteger answers such a text with the caller's
    // default, as the "Bad=abc" line further down shows.
    std::optional<int> Expected;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside
// IntegerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << '"' << c.Text << '"';
}

class ProfileIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ProfileIntegerTest, Converts)
{
    EXPECT_EQ(ParseProfileInteger(QString::fromUtf8(GetParam().Text)), GetParam().Expected)
        << GetParam().Text;
}

// Hexadecimal texts, after "0x" or "$", may fill all 32 bits and wrap into the sign: $FFFFFFFF is
// -1 and 0x80000000 is INT_MIN. Decimal texts must fit an int, so 2147483648 is refused, as is
// $100000000, which needs 33 bits. One sign may precede a decimal number, but none may follow a
// hexadecimal prefix.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileIntegerTest,
    ::testing::Values(
        IntegerCase{"32", 32}, IntegerCase{"-7", -7}, IntegerCase{"+7", 7}, IntegerCase{"0x20", 32},
        IntegerCase{"0X1e", 30}, IntegerCase{"$20", 32}, IntegerCase{"$1E", 30}, IntegerCase{"$FFFFFFFF", -1},
        IntegerCase{"0x80000000", INT_MIN}, IntegerCase{"2147483647", INT_MAX},
        IntegerCase{"-2147483648", INT_MIN}, IntegerCase{"2147483648", std::nullopt},
        IntegerCase{"$100000000", std::nullopt}, IntegerCase{"99999999999999999999999", std::nullopt},
        IntegerCase{"abc", std::nullopt}, IntegerCase{"", std::nullopt}, IntegerCase{"0x", std::nullopt},
        IntegerCase{"$", std::nullopt}, IntegerCase{"30px", std::nullopt}, IntegerCase{"3 0", std::nullopt},
        IntegerCase{"1.5", std::nullopt}, IntegerCase{"--1", std::nullopt}, IntegerCase{"$-5", std::nullopt},
        IntegerCase{"0x+5", std::nullopt}, IntegerCase{"007", 7}));

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    // Built from Dir, which must therefore be declared first. The file itself does not exist until
    // a test writes it.
    QString Path = Dir.filePath(QStringLiteral("test.ini"));
};

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    // A missing file is no error: every read gives the default and no section exists.
    const IniFile ini(Dir.filePath(QStringLiteral("absent.ini")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Placement"), QStringLiteral("X"), 100), 100);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Skin"), QStringLiteral("Dir"), QStringLiteral("d")), u"d");
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Placement")));
}

TEST_F(IniFileTest, ReadsByTheProfileRules)
{
    // Each rule has its line here: names in another case, blanks around key and value, an empty
    // value, a text that is no number, a repeated key, a repeated section and CR LF line ends.
    WriteFile(Path, "; a comment\n"
                    "[caption]\n"
                    "  fontsize = 0x10  \n"
                    "Text=\n"
                    "Bad=abc\n"
                    "Name = two words \n"
                    "FontSize=99\n"
                    "[Caption]\n"
                    "Other=1\n"
                    "[Second]\r\n"
                    "Key=value=with=equals\r\n");
    const IniFile ini(Path);
    const QString caption = QStringLiteral("Caption");
    // The line "  fontsize = 0x10  " matches despite its case and blanks and gives 16; the later
    // FontSize=99 is passed over.
    EXPECT_EQ(ini.ReadInteger(caption, QStringLiteral("FontSize"), 14), 16)
        << "names ignore case, first key wins";
    EXPECT_EQ(ini.ReadString(caption, QStringLiteral("Text"), QStringLiteral("Orrelin")), u"")
        << "present but empty";
    EXPECT_EQ(ini.ReadInteger(caption, QStringLiteral("Text"), 5), 5) << "an empty integer gives the default";
    EXPECT_EQ(ini.ReadInteger(caption, QStringLiteral("Bad"), 7), 7);
    EXPECT_EQ(ini.ReadString(caption, QStringLiteral("Name"), {}), u"two words");
    // Other stands only under the second [Caption], so the default 0 comes back and not the 1 from
    // the file.
    EXPECT_EQ(ini.ReadInteger(caption, QStringLiteral("Other"), 0), 0)
        << "only the first section of a name counts";
    // The key ends at the first equals sign and the rest belongs to the value. The carriage return
    // of the line end must not show up in it.
    EXPECT_EQ(ini.ReadString(QStringLiteral("second"), QStringLiteral("key"), {}), u"value=with=equals");
    EXPECT_EQ(ini.ReadString(QStringLiteral("Absent"), QStringLiteral("Key"), QStringLiteral("x")), u"x");
}

TEST_F(IniFileTest, OnePairOfEnclosingQuotesIsDropped)
{
    // Line goes into the file as it stands, and Value is what must be read back. Quotes count as a
    // pair only when the same kind stands at both ends, after outer blanks are gone. What lies
    // between is not looked at, so "a" and "b" loses just its first and last quote. A lone quote
    // is no pair and stays.
    const struct {
        const char *Line;
        const char *Value;
    } cases[] = {
        {"K=\"Quoted\"", "Quoted"},
        {"K='Single'", "Single"},
        {"K = \"Skins\\Default\" ", "Skins\\Default"},
        {"K=\" keeps blanks \"", " keeps blanks "},
        {"K=\"\"", ""},
        {"K=''", ""},
        {"K=\"\"twice\"\"", "\"twice\""},
        {"K=\"unbalanced", "\"unbalanced"},
        {"K=unbalanced'", "unbalanced'"},
        {"K=\"mixed'", "\"mixed'"},
        {"K=\"", "\""},
        {"K=in \"the\" middle", "in \"the\" middle"},
        {"K=\"a\" and \"b\"", "a\" and \"b"},
    };
    for (const auto &c : cases) {
        WriteFile(Path, "[S]\n" + QByteArray(c.Line) + "\n");
        const IniFile ini(Path);
        // The default "absent" tells a value that is present but empty from a key that was not
        // found.
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("absent")),
                  QString::fromUtf8(c.Value))
            << c.Line;
    }

    WriteFile(Path, "[S]\nX=\"42\"\nY='-7'\nZ=\"\"\n");
    const IniFile ini(Path);
    // The quotes go before the number is read, so "42" in quotes is 42. Two quotes with nothing
    // between them leave an empty text, which gives the default 5.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("X"), 0), 42);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Y"), 0), -7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Z"), 5), 5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Absent"), QStringLiteral("\"d\"")),
              u"\"d\"")
        << "a default is given as it stands";
}

TEST_F(IniFileTest, LongValuesAreCutTo2047Characters)
{
    // The last character of Wide takes two UTF-16 units, making 2046 + 2 = 2048. A cut at 2047
    // would keep half of it, so the whole character has to go and 2046 remain.
    WriteFile(Path, "[S]\nLong=" + QByteArray(3000, 'a') + "\nWide=" + QByteArray(2046, 'b') +
                        "\xF0\x9F\x98\x80\n");
    const IniFile ini(Path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), {}).size(), MaxIniValueLength);
    const QString wide = ini.ReadString(QStringLiteral("S"), QStringLiteral("Wide"), {});
    EXPECT_EQ(wide, QString(2046, u'b')) << "a character is never split in half";
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine)
{
    // The bytes FF FE are not valid UTF-8. They would be changed if saving decoded the whole file
    // and encoded it again, so untouched lines must be kept as bytes.
    const QByteArray original = "; keep me\n"
                                "[Placement]\n"
                                "x=5\n"
                                "Extra=\xFF\xFE raw bytes\n"
                                "\n"
                                "[Other]\n"
                                "Key=1\n";
    WriteFile(Path, original);
    IniFile ini(Path);
    // Finds the existing "x" regardless of case; only the value is replaced, and the line keeps
    // its own spelling of the key.
    ini.WriteInteger(QStringLiteral("Placement"), QStringLiteral("X"), 42);
    // A new key goes after the last line of its section that is not blank, so the empty line
    // before [Other] stays where it was.
    ini.WriteInteger(QStringLiteral("Placement"), QStringLiteral("Width"), 320);
    // A section that does not exist yet is added at the end of the file.
    ini.WriteString(QStringLiteral("Skin"), QStringLiteral("Dir"), QStringLiteral("Skins/Dark"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path), QByteArray("; keep me\n"
                                        "[Placement]\n"
                                        "x=42\n"
                                        "Extra=\xFF\xFE raw bytes\n"
                                        "Width=320\n"
                                        "\n"
                                        "[Other]\n"
                                        "Key=1\n"
                                        "[Skin]\n"
                                        "Dir=Skins/Dark\n"));
}

TEST_F(IniFileTest, WritingKeepsCrLfAndByteOrderMark)
{
    WriteFile(Path, "\xEF\xBB\xBF[A]\r\nK=1\r\n");
    IniFile ini(Path);
    // The byte order mark in front of "[A]" must not become part of the line, or the section would
    // not be found.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("K"), 0), 1);
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("K"), 2);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path), QByteArray("\xEF\xBB\xBF[A]\r\nK=2\r\n"));
}

TEST_F(IniFileTest, WrittenTextReadsBackAsWritten)
{
    // Each case writes one value into a file that holds Base, then reads the file again.
    const QString bom(QChar(0xFEFF));
    const struct {
        const char *Name;
        QByteArray Base;
        // The reader drops outer blanks and one pair of quotes, so the writer has to make up for
        // that: "Quoted" put on the line unchanged would come back without its quotes. A byte
        // order mark inside a name or value is text and must survive, even when the file starts
        // with a mark of its own.
        QString Section, Key, Value;
    } cases[] = {
        {"ValueBeginsWithBom", "[S]\nK=1\n", "S", "K", bom + "x"},
        {"ValueIsBom", "", "S", "K", bom},
        {"NewKeyBeginsWithBom", "[S]\nK=1\n", "S", bom + "K", "v"},
        {"NewSectionBeginsWithBom", "[S]\nK=1\n", bom + "S", "K", "v"},
        {"FileHasBomToo", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", bom + bom},
        {"NonAsciiNames", "", QString::fromUtf8("Äpfel"), QString::fromUtf8("Schlüssel"),
         QStringLiteral("Wert")},
        {"ValueInQuotes", "[S]\nK=1\n", "S", "K", "\"Quoted\""},
        {"ValueInSingleQuotes", "", "S", "K", "'x'"},
        {"ValueIsTwoQuotes", "", "S", "K", "\"\""},
        {"ValueWithOuterBlanks", "[S]\nK=1\n", "S", "K", "  Skins/Dark "},
        {"ValueWithOneQuote", "", "S", "K", "\"open"},
    };
    for (const auto &c : cases) {
        WriteFile(Path, c.Base);
        IniFile ini(Path);
        (void)ini.ReadString(c.Section, c.Key, {}); // read first: the write must not read stale
        ini.WriteString(c.Section, c.Key, c.Value);
        // The change must be visible in this object before it is saved.
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, QStringLiteral("absent")), c.Value) << c.Name;
        ASSERT_TRUE(ini.UpdateFile()) << c.Name;
        // A second object knows only what is on disk, so this checks the saved form and not what
        // the first object remembers.
        const IniFile again(Path);
        EXPECT_EQ(again.ReadString(c.Section, c.Key, QStringLiteral("absent")), c.Value) << c.Name;
    }
}

TEST_F(IniFileTest, BrokenUtf8ReadsAsReplacementCharacters)
{
    const QString bad(QChar(0xFFFD));
    // A lead byte announces further bytes, but must not swallow the equals sign, blank or line end
    // that follows it. "K\xDA=1" still splits into a key ending in the replacement character and
    // the value 1. A byte order mark that does not open the file is kept as an ordinary character.
    const struct {
        const char *Name;
        QByteArray Line;
        QString Key, Value;
    } cases[] = {
        {"ValueEndsInLeadByte", "K=ab\xC3", "K", "ab" + bad},
        {"KeyEndsInLeadByte", "K\xDA=1", "K" + bad, "1"},
        {"KeyEndsInLeadByteBeforeBlank", "K\xDA = 1", "K" + bad, "1"},
        {"LoneContinuationByte", "K=\x80x", "K", bad + "x"},
        {"BomInsideValue", "K=\xEF\xBB\xBFx", "K", QChar(0xFEFF) + QStringLiteral("x")},
    };
    for (const auto &c : cases) {
        WriteFile(Path, "[S]\n" + c.Line + "\n");
        const IniFile ini(Path);
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), c.Key, QStringLiteral("absent")), c.Value) << c.Name;
    }
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes through any permission bits";
    const QByteArray original = "[Placement]\nX=1\n";
    WriteFile(Path, original);
    // Takes the right to write from the folder, not from the file. A save that wrote straight into
    // the file would still succeed; one that puts a new file in its place cannot.
    ASSERT_EQ(chmod(QFile::encodeName(Dir.path()).constData(), 0500), 0);
    IniFile ini(Path);
    ini.WriteInteger(QStringLiteral("Placement"), QStringLiteral("X"), 2);
    EXPECT_FALSE(ini.UpdateFile());
    // Given back before the test ends, because the temporary folder cannot be emptied without it.
    chmod(QFile::encodeName(Dir.path()).constData(), 0700);
    EXPECT_EQ(ReadAll(Path), original);
}

TEST_F(IniFileTest, WritingToAFolderPathFails)
{
    IniFile ini(Dir.path());
    // The change itself is made in memory; it is the save that has to report that a folder cannot
    // be replaced by a file.
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("B"), 1);
    EXPECT_FALSE(ini.UpdateFile());
}

} // namespace
} // namespace orrelin
