#include "platform/registry_file_posix.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/platform.h"

namespace completar {
namespace {

// An export as regedit writes one, with a few things that people add by hand.
constexpr std::u16string_view kExport =
    u"\n"
    u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\DIDEVUR]\n"
    u"@=\"MSSQL10_50.DIDEVUR\"\n"
    u"\n"
    u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\DIDEVUR\\MSSQLServer]\n"
    u"\"LoginMode\"=dword:00000001\n"
    u"\"DefaultData\"=\"C:\\\\Datos\\\\A\u00F1o\"\n"
    u"\"BackupDirectory\"=hex(2):43,00,3a,00,5c,00,42,00,61,00,6b,00,00,00,\\\n"
    u"  00,00\n"
    u"; comentario\n"
    u"\"Broken\"=dword:zz\n"
    u"\"Quoted\"=\"say \\\"hi\\\"\"\n"
    u"\n"
    u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\DIDEVUR\\MSSQLServer"
    u"\\CurrentVersion]\n"
    u"\"CurrentVersion\"=\"10.50.1600.1\"\n"
    u"\n"
    u"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n"
    u"\"Ghost\"=\"x\"\n"
    u"\n"
    u"[HKEY_CURRENT_USER\\Software\\Other]\n"
    u"\"User\"=\"y\"\n"
    u"\n"
    u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Broken\n"
    u"\"AfterBrokenHeader\"=\"z\"\n";

struct FileFormat {
  const char* name;
  bool utf16;
  std::u16string_view header;
  std::u16string_view line_end;
};

// The file's bytes, written independently of the code under test: every character of the
// export is below U+0100, so its 8-bit form is one byte per character.
std::string Encode(std::u16string_view text, const FileFormat& format) {
  std::u16string full(format.header);
  for (char16_t c : text) {
    if (c == u'\n') {
      full += format.line_end;
    } else {
      full += c;
    }
  }
  std::string bytes = format.utf16 ? "\xFF\xFE" : "";
  for (char16_t c : full) {
    bytes += static_cast<char>(c & 0xFF);
    if (format.utf16) bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::u16string Replace(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
  std::u16string out(text);
  const auto pos = out.find(from);
  EXPECT_NE(pos, std::u16string::npos);
  return out.replace(pos, from.size(), to);
}

const KeyPath kInstance = {"SOFTWARE", "Microsoft", "Microsoft SQL Server", "DIDEVUR"};
const KeyPath kServer = {"SOFTWARE", "Microsoft", "Microsoft SQL Server", "DIDEVUR", "MSSQLServer"};

void PrintTo(const FileFormat& format, std::ostream* out) { *out << format.name; }

class RegistryFileFormats : public ::testing::TestWithParam<FileFormat> {};

INSTANTIATE_TEST_SUITE_P(
    Exports, RegistryFileFormats,
    ::testing::Values(
        FileFormat{"Utf16Crlf", true, u"Windows Registry Editor Version 5.00", u"\r\n"},
        FileFormat{"AnsiCrlf", false, u"Windows Registry Editor Version 5.00", u"\r\n"},
        FileFormat{"Regedit4Lf", false, u"REGEDIT4", u"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(RegistryFileFormats, ReadsValuesOfEveryKind) {
  const RegistryFile file(Encode(kExport, GetParam()));
  struct Expected {
    KeyPath key;
    const char* name;
    std::optional<RegistryValue> value;
  };
  const std::vector<Expected> expected = {
      {kInstance, "", RegistryValue{kRegSz, std::string("MSSQL10_50.DIDEVUR\0", 19)}},
      {kServer, "loginmode", RegistryValue{kRegDword, std::string("\1\0\0\0", 4)}},
      {kServer, "DefaultData", RegistryValue{kRegSz, std::string("C:\\Datos\\A\xF1o\0", 13)}},
      {kServer, "BackupDirectory",
       RegistryValue{2, std::string("C\0:\0\\\0B\0a\0k\0\0\0\0\0", 16)}},
      {kServer, "Quoted", RegistryValue{kRegSz, std::string("say \"hi\"\0", 9)}},
      {kServer, "Broken", std::nullopt},
      {{"Software", "Other"}, "User", std::nullopt},
      {{"SOFTWARE", "Gone"}, "Ghost", std::nullopt},
      {{"SOFTWARE", "Broken"}, "AfterBrokenHeader", std::nullopt},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const auto value = file.FindValue(e.key, e.name);
    ASSERT_EQ(value.has_value(), e.value.has_value());
    if (value) {
      EXPECT_EQ(value->type, e.value->type);
      EXPECT_EQ(value->bytes, e.value->bytes);
    }
  }
  EXPECT_TRUE(file.HasKey({}));
  EXPECT_TRUE(file.HasKey({"software", "MICROSOFT"}));  // named only by its sub-keys' sections
  EXPECT_FALSE(file.HasKey({"SOFTWARE", "Gone"}));
  EXPECT_FALSE(file.HasKey({"Software", "Other"}));
  EXPECT_FALSE(file.HasKey({"SOFTWARE", "Broken"}));
  EXPECT_FALSE(file.HasKey({"SOFTWARE", "Microsoft SQL"}));
}

TEST_P(RegistryFileFormats, WriteChangesOneLineAndKeepsEveryOtherByte) {
  const RegistryFile file(Encode(kExport, GetParam()));
  struct Case {
    const char* what;
    KeyPath key;
    std::string name, data;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {"replaces a value", kServer, "LoginMode", std::string("2\0", 2),
       Replace(kExport, u"\"LoginMode\"=dword:00000001", u"\"LoginMode\"=\"2\"")},
      {"replaces a continued value", kServer, "backupdirectory", std::string("D:\\B\xF1\0", 6),
       Replace(kExport,
               u"\"BackupDirectory\"=hex(2):43,00,3a,00,5c,00,42,00,61,00,6b,00,00,00,\\\n"
               u"  00,00",
               u"\"BackupDirectory\"=\"D:\\\\B\u00F1\"")},
      {"adds to the key's section", kServer, "Nuevo", std::string("a\"b\0", 4),
       Replace(kExport, u"\"Quoted\"=\"say \\\"hi\\\"\"\n",
               u"\"Quoted\"=\"say \\\"hi\\\"\"\n\"Nuevo\"=\"a\\\"b\"\n")},
      {"adds to a section without values",
       {"SOFTWARE", "Microsoft", "Microsoft SQL Server", "DIDEVUR", "MSSQLServer",
        "CurrentVersion"},
       "",
       std::string("d\0", 2),
       Replace(kExport, u"\"CurrentVersion\"=\"10.50.1600.1\"\n",
               u"\"CurrentVersion\"=\"10.50.1600.1\"\n@=\"d\"\n")},
      {"gives a key without a section one",
       {"SOFTWARE", "Microsoft"},
       "X",
       std::string("1\0", 2),
       std::u16string(kExport) + u"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft]\n\"X\"=\"1\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto written = file.WithValue(c.key, c.name, kRegSz, c.data);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, Encode(c.expected, GetParam()));
  }
  EXPECT_FALSE(file.WithValue({"SOFTWARE", "Gone"}, "X", kRegSz, std::string("1\0", 2)));
}

TEST(RegistryFile, ValuesThatAreNotPlainTextKeepTheirBytes) {
  const RegistryFile file("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"Next\"=\"n\"");
  const std::vector<RegistryValue> values = {
      {kRegSz, std::string("a\r\nb\0", 5)},
      {kRegSz, "no NUL"},
      {kRegSz, std::string("a\0b\0", 4)},
      {kRegBinary, ""},
      {kRegDword, std::string("\x78\x56\x34\x12", 4)},
      {7, std::string("a\0b\0\0", 5)},
  };
  for (const RegistryValue& value : values) {
    const auto written = file.WithValue({"K"}, "V", value.type, value.bytes);
    ASSERT_TRUE(written.has_value());
    const RegistryFile reread(*written);
    const auto read = reread.FindValue({"k"}, "v");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, value.type);
    EXPECT_EQ(read->bytes, value.bytes);
    EXPECT_EQ(reread.FindValue({"K"}, "Next")->bytes, std::string("n\0", 2));
  }
}

TEST(RegistryFile, AContinuedLineLeftUnfinishedDoesNotSwallowTheNextSection) {
  // Two backslashes: the line goes on through every empty line that follows.
  const RegistryFile file("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"Cut\"=hex:01,\\\\\r\n");
  const auto written = file.WithValue({}, "V", kRegSz, std::string("2\0", 2));
  ASSERT_TRUE(written.has_value());
  const auto value = RegistryFile(*written).FindValue({}, "V");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->bytes, std::string("2\0", 2));
}

TEST(RegistryFile, FileCutBetweenCrAndLfKeepsItsLastValueThroughAWrite) {
  const RegistryFile file("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"A\"=\"a\"\r");
  ASSERT_TRUE(file.FindValue({"K"}, "A").has_value());
  for (const KeyPath& key : {KeyPath{"K"}, KeyPath{}}) {
    const auto written = file.WithValue(key, "V", kRegSz, std::string("2\0", 2));
    ASSERT_TRUE(written.has_value());
    const RegistryFile reread(*written);
    ASSERT_TRUE(reread.FindValue(key, "V").has_value());
    ASSERT_TRUE(reread.FindValue({"K"}, "A").has_value());
    EXPECT_EQ(reread.FindValue({"K"}, "A")->bytes, std::string("a\0", 2));
  }
}

TEST(RegistryFile, Utf16FileCutInTheMiddleOfACharacterStaysReadableAfterAWrite) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c :
       std::u16string_view(u"[HKEY_LOCAL_MACHINE\\A]\r\n\"A\"=\"a\"\r\n[HKEY_LOCAL_MACHINE\\B")) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  bytes += ']';  // half a code unit: no character, so the last line names no key
  const RegistryFile file(bytes);
  const auto written = file.WithValue({}, "V", kRegSz, std::string("2\0", 2));
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->substr(0, bytes.size()), bytes);
  const RegistryFile reread(*written);
  ASSERT_TRUE(reread.FindValue({}, "V").has_value());
  EXPECT_EQ(reread.FindValue({}, "V")->bytes, std::string("2\0", 2));
  EXPECT_EQ(reread.FindValue({"A"}, "A")->bytes, std::string("a\0", 2));
  EXPECT_FALSE(reread.HasKey({"B"}));
}

TEST(RegistryFile, CharactersOutsideTheCodePageReadAsQuestionMarks) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : std::u16string_view(u"[HKEY_LOCAL_MACHINE\\K]\r\n\"V\"=\"\u65E5\u00F1\"\r\n")) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  EXPECT_EQ(RegistryFile(bytes).FindValue({"K"}, "V")->bytes, std::string("?\xF1\0", 3));
}

}  // namespace
}  // namespace completar
