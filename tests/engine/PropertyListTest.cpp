/*
 * Checks reading and writing of XML property lists in both directions: round trips through files,
 * the exact text written, documents in the form Apple's tools produce, and many kinds of bad
 * input. Values are built as engine objects, saved or serialized, read back and compared by a
 * recursive helper that names the place of the first difference. The fixture gives each test its
 * own folder and captures log lines, since the number and level of messages are part of what is
 * tested. Created objects belong to the fixture's autorelease pool, which is why the tests can
 * pass raw pointers around.
 */
#include "engine/data/PropertyList.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Boolean.h"
#include "engine/data/Data.h"
#include "engine/data/Date.h"
#include "engine/data/Dictionary.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Integer.h"
#include "engine/data/Real.h"
#include "engine/data/String.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct LogLine {
    LogLevel level;
    std::string text;
};

// Deep equality of property list values, key order included.
::testing::AssertionResult samePlist(const Ref* a, const Ref* b, const std::string& where = "root")
{
    // The place grows with the recursion, so a failure deep inside reads like "root.list[4].a:
    // values differ".
    const auto differ = [&](const std::string& why) { return ::testing::AssertionFailure() << where << ": " << why; };
    // Two nulls count as equal. Past this check both pointers can be dereferenced.
    if (a == nullptr || b == nullptr)
        return a == b ? ::testing::AssertionSuccess() : differ("one side is null");
    // Compares the dynamic types, so Integer 3 and Real 3 differ. It also makes the static casts
    // of b below valid, because b then has exactly the type found for a.
    if (typeid(*a) != typeid(*b))
        return differ(std::string("types ") + typeid(*a).name() + " and " + typeid(*b).name());
    if (const auto* da = dynamic_cast<const Dictionary*>(a)) {
        const auto* db = static_cast<const Dictionary*>(b);
        // Compares the key lists in order, so the lookups in the loop find each key on both sides.
        if (da->keys() != db->keys())
            return differ("keys differ");
        for (const std::string& key : da->keys()) {
            auto result = samePlist(da->objectForKey(key), db->objectForKey(key), where + "." + key);
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
    if (const auto* aa = dynamic_cast<const Array*>(a)) {
        const auto* ab = static_cast<const Array*>(b);
        if (aa->count() != ab->count())
            return differ("counts differ");
        for (std::size_t i = 0; i < aa->count(); ++i) {
            auto result = samePlist(aa->objectAt(i), ab->objectAt(i), where + "[" + std::to_string(i) + "]");
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
    // Stays false for a type that none of the branches knows, so an unsupported value never passes
    // as equal. Numbers are compared with ==, which treats -0.0 and 0.0 as the same and NaN as
    // different from itself.
    bool equal = false;
    if (const auto* s = dynamic_cast<const String*>(a))
        equal = s->getText() == static_cast<const String*>(b)->getText();
    else if (const auto* i = dynamic_cast<const Integer*>(a))
        equal = i->getValue() == static_cast<const Integer*>(b)->getValue();
    else if (const auto* r = dynamic_cast<const Real*>(a))
        equal = r->getValue() == static_cast<const Real*>(b)->getValue();
    else if (const auto* t = dynamic_cast<const Boolean*>(a))
        equal = t->getValue() == static_cast<const Boolean*>(b)->getValue();
    else if (const auto* d = dynamic_cast<const Date*>(a))
        equal = d->getValue() == static_cast<const Date*>(b)->getValue();
    else if (const auto* bytes = dynamic_cast<const Data*>(a))
        equal = bytes->getValue() == static_cast<const Data*>(b)->getValue();
    return equal ? ::testing::AssertionSuccess() : differ("values differ");
}

// Not a property list value: serializing one is a programming error.
class Stranger : public Ref {
public:
    static Stranger* create() { return autoreleased(new Stranger()); }
};

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("plist-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        // Captures the fixture, so TearDown has to remove the sink while lines_ still exists.
        Log::setSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
    }

    void TearDown() override
    {
        Log::setSink({});
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string write(const std::string& name, const std::string& content) const
    {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; sorting makes the result comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    std::vector<LogLine> lines_;
    AutoreleasePool pool_;
};

// Builds one dictionary holding all supported types, with the values at which a writer or reader
// is most likely to lose something.
Dictionary* everyType()
{
    Dictionary* root = Dictionary::create();
    // Holds characters that XML must escape, and a carriage return. A parser turns a bare "\r\n"
    // into "\n", so the return survives only if it is written as a character reference.
    root->set("text", String::create("Tom & Jerry <tag> \"quoted\" 'single' \t tab\nline\r\nend"));
    // Contains UTF-8 sequences of three and of four bytes.
    root->set("unicode", String::create("Sudoku \xE6\x95\xB0\xE7\x8B\xAC \xF0\x9F\x8E\xB2"));
    root->set("empty text", String::create(""));
    // The outer blanks are part of the value, so the reader must not trim strings.
    root->set("spaces", String::create("  padded  "));
    root->set("zero", Integer::create(0));
    // The two ends of the 64-bit range. The lowest has no positive counterpart, so reading digits
    // first and negating later would overflow.
    root->set("lowest", Integer::create(std::numeric_limits<std::int64_t>::min()));
    root->set("highest", Integer::create(std::numeric_limits<std::int64_t>::max()));
    // 0.1 has no exact binary form, so enough digits have to be written to get the same double
    // back.
    root->set("tenth", Real::create(0.1));
    root->set("tiny", Real::create(-2.5e-300));
    // Must come back as a Real although it has no fraction, because the comparison looks at types
    // as well.
    root->set("whole real", Real::create(3));
    root->set("infinity", Real::create(std::numeric_limits<double>::infinity()));
    root->set("yes", Boolean::create(true));
    root->set("no", Boolean::create(false));
    root->set("leap day", Date::create(1709210096));
    // Exactly one day of 86400 seconds before zero, so times may be negative.
    root->set("before epoch", Date::create(-86400));
    // All 256 byte values, to show that none is special. The length leaves a remainder of one when
    // divided by three, so the base64 text ends in padding.
    std::vector<std::uint8_t> allBytes(256);
    for (std::size_t i = 0; i < allBytes.size(); ++i)
        allBytes[i] = static_cast<std::uint8_t>(i);
    root->set("bytes", Data::create(allBytes));
    root->set("no bytes", Data::create({}));
    root->set("one byte", Data::create({0xFF}));

    Array* list = Array::create();
    list->add(Integer::create(1));
    list->add(String::create("two"));
    list->add(Array::create());
    list->add(Dictionary::create());
    Dictionary* inner = Dictionary::create();
    inner->set("z", Boolean::create(true));
    // The sign of zero needs a check of its own, because == cannot see it.
    inner->set("a", Real::create(-0.0));
    list->add(inner);
    root->set("list", list);
    root->set("empty list", Array::create());
    root->set("empty dict", Dictionary::create());
    return root;
}

} // namespace

TEST_F(PropertyListTest, EveryTypeRoundTripsThroughAFile)
{
    Dictionary* original = everyType();
    ASSERT_TRUE(PropertyList::writeFile(*original, path("every.plist")));
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"every.plist"}); // no temporary left behind

    Dictionary* readBack = PropertyList::dictionaryFromFile(path("every.plist"));
    ASSERT_NE(readBack, nullptr);
    EXPECT_TRUE(samePlist(original, readBack));
    // The inner dictionary was added to the list last, so lastObject finds it again.
    const auto* inner = static_cast<Dictionary*>(readBack->arrayForKey("list")->lastObject());
    EXPECT_TRUE(std::signbit(static_cast<Real*>(inner->objectForKey("a"))->getValue()));

    // Writing over an existing file replaces it.
    Array* other = Array::create();
    // The new content is far shorter than the old. Had the file been overwritten in place without
    // being cut, the old tail would follow the closing tag.
    other->add(String::create("replacement"));
    ASSERT_TRUE(PropertyList::writeFile(*other, path("every.plist")));
    Array* replaced = PropertyList::arrayFromFile(path("every.plist"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(samePlist(other, replaced));
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(lines_.empty()) << lines_.front().text;
}

TEST_F(PropertyListTest, WritesLikeApplesTools)
{
    // The keys are deliberately not in alphabetical order: the text below shows that they are
    // written in the order they were set.
    Dictionary* root = Dictionary::create();
    root->set("name", String::create("a<b"));
    root->set("level", Integer::create(3));
    root->set("ratio", Real::create(0.5));
    root->set("sound", Boolean::create(false));
    Array* list = Array::create();
    list->add(Date::create(0));
    // "hi" is 0x68 0x69, which splits into 26, 6 and 36 and gives "aGk" plus one "=". The encoded
    // line is indented like its tags, not one level deeper.
    list->add(Data::create({'h', 'i'}));
    list->add(Dictionary::create());
    root->set("list", list);

    EXPECT_EQ(PropertyList::serialize(*root),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>name</key>\n"
        "\t<string>a&lt;b</string>\n"
        "\t<key>level</key>\n"
        "\t<integer>3</integer>\n"
        "\t<key>ratio</key>\n"
        "\t<real>0.5</real>\n"
        "\t<key>sound</key>\n"
        "\t<false/>\n"
        "\t<key>list</key>\n"
        "\t<array>\n"
        "\t\t<date>1970-01-01T00:00:00Z</date>\n"
        "\t\t<data>\n"
        "\t\taGk=\n"
        "\t\t</data>\n"
        "\t\t<dict/>\n"
        "\t</array>\n"
        "</dict>\n"
        "</plist>\n");
    const std::string scalar = PropertyList::serialize(*String::create("only"));
    // Cuts off the XML header, already checked above. A root that is not a container is written
    // directly inside the plist element without indentation.
    EXPECT_EQ(scalar.substr(scalar.find("<plist")), "<plist version=\"1.0\">\n<string>only</string>\n</plist>\n");
}

TEST_F(PropertyListTest, ReadsAFileWrittenByAppleTools)
{
    // Collects forms that the writer test above does not show: comments, CDATA, self-closing
    // strings, hexadecimal integers, exponents, a signed infinity and base64 spread over lines.
    const std::string file = write("apple.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<!-- written by Xcode -->
	<key>frames</key>
	<dict>
		<key>cell.png</key>
		<dict>
			<key>frame</key>
			<string>{{2,2},{48,48}}</string>
			<key>rotated</key>
			<true/>
			<key>offset</key>
			<array>
				<real>-0.5</real>
				<real>1.25E2</real>
				<integer>-17</integer>
			</array>
		</dict>
	</dict>
	<key>metadata</key>
	<dict>
		<key>format</key>
		<integer>2</integer>
		<key>realTextureFileName</key>
		<string>cells &amp; digits.png</string>
		<key>empty</key>
		<string/>
		<key>created</key>
		<date>2012-06-30T23:59:59Z</date>
		<key>checksum</key>
		<data>
		AAEC/f7/
		SGVsbG8=
		</data>
		<key>hex</key>
		<integer>0x1F</integer>
		<key>scale</key>
		<real>+infinity</real>
		<key>cdata</key>
		<string><![CDATA[<raw> & text]]></string>
		<key>nothing</key>
		<dict/>
	</dict>
</dict>
</plist>
)");
    Dictionary* root = PropertyList::dictionaryFromFile(file);
    ASSERT_NE(root, nullptr);
    // The comment in the document is neither an entry nor a fault.
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"frames", "metadata"}));

    Dictionary* cell = root->dictionaryForKey("frames")->dictionaryForKey("cell.png");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textForKey("frame"), "{{2,2},{48,48}}");
    EXPECT_TRUE(cell->boolForKey("rotated", false));
    Array* offset = cell->arrayForKey("offset");
    ASSERT_NE(offset, nullptr);
    ASSERT_EQ(offset->count(), 3u);
    EXPECT_EQ(static_cast<Real*>(offset->objectAt(0))->getValue(), -0.5);
    EXPECT_EQ(static_cast<Real*>(offset->objectAt(1))->getValue(), 125.0);
    EXPECT_EQ(static_cast<Integer*>(offset->objectAt(2))->getValue(), -17);

    Dictionary* metadata = root->dictionaryForKey("metadata");
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->intForKey("format", 0), 2);
    EXPECT_EQ(metadata->textForKey("realTextureFileName"), "cells & digits.png");
    // An empty string is a value of its own: the entry exists, so the fallback on the next line
    // must not be used.
    ASSERT_NE(metadata->stringForKey("empty"), nullptr);
    EXPECT_EQ(metadata->textForKey("empty", "fallback"), "");
    // Read as UTC whatever the local time zone: 15522 days of 86400 seconds minus one second gives
    // 1341100799.
    EXPECT_EQ(static_cast<Date*>(metadata->objectForKey("created"))->getValue(), 1341100799.0);
    ASSERT_NE(metadata->dataForKey("checksum"), nullptr);
    // The two lines of text are decoded as one: the first gives the six bytes up to 0xFF, the
    // second gives "Hello".
    EXPECT_EQ(metadata->dataForKey("checksum")->getValue(),
        (std::vector<std::uint8_t>{0, 1, 2, 0xFD, 0xFE, 0xFF, 'H', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(metadata->intForKey("hex", 0), 31);
    EXPECT_TRUE(std::isinf(metadata->floatForKey("scale", 0)));
    EXPECT_EQ(metadata->textForKey("cdata"), "<raw> & text");
    ASSERT_NE(metadata->dictionaryForKey("nothing"), nullptr);
    EXPECT_EQ(metadata->dictionaryForKey("nothing")->count(), 0u);
    EXPECT_TRUE(lines_.empty()) << lines_.front().text;
}

TEST_F(PropertyListTest, BadFilesGiveNullAndOneErrorLine)
{
    write("passwd-like", "root:x:0:0:secret-marker\n");
    // The entity cases point at this existing, readable file, so a parser that followed the
    // reference would succeed and reveal its text.
    const std::string entityTarget = "file://" + path("passwd-like");
    struct Case {
        const char* name;
        std::string content;
    };
    // The first cases fail as documents. "wrong root type" is valid but holds an array where a
    // dictionary is asked for. The entity cases must be refused even when small: a stands for 10
    // characters, b for 70, and the string would be just 280 long.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b"},
        {"not xml", "this is plain text, not XML"},
        {"binary plist", std::string("bplist00\xD1\x01\x02", 11)},
        {"not a plist", "<html><body><p>hello</p></body></html>"},
        {"empty plist", "<plist version=\"1.0\">\n</plist>"},
        {"wrong root type", "<plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"bad scalar root", "<plist version=\"1.0\"><integer>twelve</integer></plist>"},
        {"external entity",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY x SYSTEM \"" + entityTarget
                + "\">\n]>\n<plist><dict><key>a</key><string>&x;</string></dict></plist>"},
        {"parameter entity",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY % p SYSTEM \"" + entityTarget
                + "\">\n%p;\n]>\n<plist><dict/></plist>"},
        {"entity expansion",
            "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>"
            "<plist><dict><key>k</key><string>&b;&b;&b;&b;</string></dict></plist>"},
        {"undeclared entity",
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
            "<plist><dict><key>k</key><string>&nowhere;</string></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.content);
        // Keeps the count of one per case; lines from an earlier case would otherwise add up.
        lines_.clear();
        EXPECT_EQ(PropertyList::dictionaryFromFile(file), nullptr);
        ASSERT_EQ(lines_.size(), 1u) << lines_.front().text << " / " << lines_.back().text;
        EXPECT_EQ(lines_[0].level, LogLevel::Error);
        // The message has to name the file, since null alone tells the caller nothing about the
        // cause.
        EXPECT_NE(lines_[0].text.find(file), std::string::npos) << lines_[0].text;
        // The contents of the file an entity points to must not leak into the log either.
        EXPECT_EQ(lines_[0].text.find("secret-marker"), std::string::npos) << lines_[0].text;
    }

    // The second path is a folder: it exists but cannot be read as a file. These cases go through
    // arrayFromFile, so both ways of reading are held to the same rule.
    for (const std::string& missing : {path("missing.plist"), folder_.string()}) {
        SCOPED_TRACE(missing);
        lines_.clear();
        EXPECT_EQ(PropertyList::arrayFromFile(missing), nullptr);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0].level, LogLevel::Error);
        EXPECT_NE(lines_[0].text.find(missing), std::string::npos) << lines_[0].text;
    }
}

TEST_F(PropertyListTest, BadEntriesInAGoodDocumentAreSkippedWithOneWarning)
{
    const std::string text = R"(<plist version="1.0">
<dict>
	<key>good</key>
	<integer>1</integer>
	<key>unknown</key>
	<color>red</color>
	<key>lonely</key>
	<key>number</key>
	<integer>12abc</integer>
	<key>too big</key>
	<integer>9223372036854775808</integer>
	<key>when</key>
	<date>yesterday</date>
	<key>bytes</key>
	<data>!!!</data>
	<string>value without a key</string>
	<key>list</key>
	<array>
		<string>kept</string>
		<widget/>
		<real>NaNa</real>
		<false/>
	</array>
	<key>last</key>
	<string>kept too</string>
</dict>
</plist>)";
    // The span only points into text, so the string has to stay alive while it is parsed. The
    // second argument is the name that appears in messages.
    Ref* root
        = PropertyList::parse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "inline");
    auto* dictionary = dynamic_cast<Dictionary*>(root);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"good", "list", "last"}));
    // Skipping works inside containers too: the array stays, with its string and its false.
    EXPECT_EQ(dictionary->arrayForKey("list")->count(), 2u);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, LogLevel::Warning);
    EXPECT_NE(lines_[0].text.find("inline"), std::string::npos);
    EXPECT_NE(lines_[0].text.find("skipped 9 bad entries"), std::string::npos) << lines_[0].text;
    EXPECT_NE(lines_[0].text.find("line 6"), std::string::npos) << lines_[0].text;
}

TEST_F(PropertyListTest, ScalarRootsAndBareValuesRead)
{
    const std::string text = "<plist><string>just text</string></plist>";
    auto* string = dynamic_cast<String*>(
        PropertyList::parse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "scalar"));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->getText(), "just text");

    // Some tools leave out the plist element.
    write("bare.plist", "<array><integer>4</integer></array>");
    // The file holds a bare array, which is accepted without a warning.
    Array* array = PropertyList::arrayFromFile(path("bare.plist"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(static_cast<Integer*>(array->objectAt(0))->getValue(), 4);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(PropertyListTest, RelativeNamesReadFromTheResourceDirectory)
{
    const std::string previous = FileUtils::instance().getResourceDirectory();
    // Relative, so that a name resolved twice would miss.
    FileUtils::instance().setResourceDirectory(fs::relative(folder_, fs::current_path()).string());
    write("settings.plist", "<plist><dict><key>music</key><true/></dict></plist>");
    Dictionary* settings = PropertyList::dictionaryFromFile("settings.plist");
    // Restored before the first ASSERT, which would leave the test on failure and pass the changed
    // directory on to later tests.
    FileUtils::instance().setResourceDirectory(previous);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->boolForKey("music", false));
}

TEST_F(PropertyListTest, TextXmlCannotHoldIsReplaced)
{
    Array* root = Array::create();
    // A control character that XML does not permit, a lead byte without its follower, an overlong
    // two-byte form and, last, a valid two-byte character that must be kept.
    root->add(String::create("bell\x07 broken\xC3 overlong\xC0\xAF ok\xC3\xA9"));
    ASSERT_TRUE(PropertyList::writeFile(*root, path("odd.plist")));
    // Four characters are replaced but one warning covers them, and the write still succeeds.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, LogLevel::Warning);

    Array* readBack = PropertyList::arrayFromFile(path("odd.plist"));
    ASSERT_NE(readBack, nullptr);
    // Each bad byte is replaced on its own, so the overlong pair turns into two replacement
    // characters while the others give one each.
    EXPECT_EQ(static_cast<String*>(readBack->objectAt(0))->getText(),
        "bell\xEF\xBF\xBD broken\xEF\xBF\xBD overlong\xEF\xBF\xBD\xEF\xBF\xBD ok\xC3\xA9");
}

TEST_F(PropertyListTest, UnsupportedValuesAreLeftOutAndReported)
{
    // The count runs on for the whole process, so only the difference belongs to this test.
    const std::size_t reportsBefore = Assert::reportCount();
    Dictionary* root = Dictionary::create();
    root->set("before", Integer::create(1));
    root->set("stranger", Stranger::create());
    Array* loop = Array::create();
    // The array now contains itself; a writer that did not notice would recurse without end.
    loop->add(loop);
    loop->add(Integer::create(2));
    root->set("loop", loop);
    root->set("after", Integer::create(3));

    const std::string text = PropertyList::serialize(*root);
    // One report for the stranger and one for the array found inside itself.
    EXPECT_EQ(Assert::reportCount() - reportsBefore, 2u);
    // The key has to go with its value, or the document would contain a key followed by another
    // key.
    EXPECT_EQ(text.find("stranger"), std::string::npos);
    Ref* readBack
        = PropertyList::parse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "x");
    auto* dictionary = dynamic_cast<Dictionary*>(readBack);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"before", "loop", "after"}));
    // Only the inner reference to itself is dropped; the integer beside it remains.
    EXPECT_EQ(dictionary->arrayForKey("loop")->count(), 1u);
    loop->removeAll(); // breaks the cycle so the array can be freed

    // With an unsupported root nothing is left to write, so the result is empty text and not an
    // empty document.
    EXPECT_EQ(PropertyList::serialize(*Stranger::create()), "");
    lines_.clear();
    EXPECT_FALSE(PropertyList::writeFile(*Stranger::create(), path("stranger.plist")));
    // A failed serialization must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(path("stranger.plist")));
}

TEST_F(PropertyListTest, FailedWritesLeaveNoTemporaryAndKeepTheOldFile)
{
    Dictionary* root = everyType();
    // Missing folders are not created; the write fails with one error that names the path.
    EXPECT_FALSE(PropertyList::writeFile(*root, path("no/such/folder/x.plist")));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, LogLevel::Error);
    EXPECT_NE(lines_[0].text.find("no/such/folder/x.plist"), std::string::npos);

    // A non-empty folder in the way: the temporary is written, the rename fails.
    fs::create_directories(path("in the way/child"));
    lines_.clear();
    EXPECT_FALSE(PropertyList::writeFile(*root, path("in the way")));
    EXPECT_EQ(lines_.size(), 1u);
    // The listing shows that the temporary was removed after the failed rename, and the next check
    // that the folder in the way kept its contents.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"in the way"});
    EXPECT_TRUE(fs::is_directory(path("in the way/child")));
}

TEST_F(PropertyListTest, WritesReplaceAPlantedSymlinkInsteadOfWritingThroughIt)
{
    // Lies beside the fixture's folder and not in it, so TearDown does not delete it; the test
    // does so itself at the end.
    const fs::path outside = folder_.string() + "-outside.plist";
    std::ofstream(outside) << "outside";
    fs::create_directories(folder_);
    fs::create_symlink(outside, path("linked.plist"));
    // Renaming a finished temporary onto the path replaces the link itself. Opening the path for
    // writing would follow the link and overwrite its target.
    ASSERT_TRUE(PropertyList::writeFile(*everyType(), path("linked.plist")));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "outside");
    EXPECT_FALSE(fs::is_symlink(path("linked.plist")));
    // The path now holds the new document itself, readable without the link.
    EXPECT_NE(PropertyList::dictionaryFromFile(path("linked.plist")), nullptr);
    fs::remove(outside);
}
