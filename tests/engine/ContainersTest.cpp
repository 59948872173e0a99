#include <cmath>
#include <gtest/gtest.h>
#include <limits>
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
#include "engine/data/Integer.h"
#include "engine/data/Real.h"
#include "engine/data/String.h"

using namespace engine;

namespace {

// Keeps expected assertion reports out of the test output and counts them.
class QuietAsserts {
public:
    QuietAsserts()
        : before_(Assert::reportCount())
    {
        Log::setSink([](LogLevel, const std::string&) {});
    }
    ~QuietAsserts() { Log::setSink({}); }
    std::size_t reports() const { return Assert::reportCount() - before_; }

private:
    std::size_t before_;
};

std::string textOf(const Ref* object) { return static_cast<const String*>(object)->getText(); }

std::vector<std::string> textsOf(const Array& array)
{
    std::vector<std::string> texts;
    for (Ref* object : array)
        texts.push_back(textOf(object));
    return texts;
}

} // namespace

TEST(StringTest, NumbersAndTruthAreReadLeniently)
{
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
        bool asBool;
    };
    const Case cases[] = {
        {"42", 42, 42, true},
        {"  -7", -7, -7, true},
        {"+3.75", 3, 3.75, true},
        {"2.5e2", 250, 250, true},
        {"12 apples", 12, 12, true},
        {"0", 0, 0, false},
        {"0.0", 0, 0, false},
        {"true", 0, 0, true},
        {"YES", 0, 0, true},
        {"no", 0, 0, false},
        {"apples", 0, 0, false},
        {"", 0, 0, false},
        {"1e20", std::numeric_limits<int>::max(), 1e20, true},
        {"-1e20", std::numeric_limits<int>::min(), -1e20, true},
    };
    AutoreleasePool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const String* string = String::create(c.text);
        EXPECT_EQ(string->getText(), c.text);
        EXPECT_STREQ(string->c_str(), c.text);
        EXPECT_EQ(string->intValue(), c.asInt);
        EXPECT_DOUBLE_EQ(string->doubleValue(), c.asDouble);
        EXPECT_FLOAT_EQ(string->floatValue(), static_cast<float>(c.asDouble));
        EXPECT_EQ(string->boolValue(), c.asBool);
    }
}

TEST(DateTest, Iso8601ReadsAndWritesUtc)
{
    struct Case {
        const char* text;
        double seconds;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2001-01-01T00:00:00Z", 978307200},
        {"2024-02-29T12:34:56Z", 1709210096},
        {"1969-12-31T23:59:59Z", -1},
        {"9999-12-31T23:59:59Z", 253402300799},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Date::parseIso8601(c.text), c.seconds);
        EXPECT_EQ(Date::formatIso8601(c.seconds), c.text);
    }
    // Fractions round down to the second; what the text cannot hold is clamped.
    EXPECT_EQ(Date::formatIso8601(0.999), "1970-01-01T00:00:00Z");
    EXPECT_EQ(Date::formatIso8601(-0.5), "1969-12-31T23:59:59Z");
    EXPECT_EQ(Date::formatIso8601(1e300), "9999-12-31T23:59:59Z");
    EXPECT_EQ(Date::formatIso8601(-1e300), "0000-01-01T00:00:00Z");

    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01T24:00:00Z",
             "2024-01-01 00:00:00Z", "2024-01-01T00:00:00", "2024-1-01T00:00:00Z", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Date::parseIso8601(bad), std::nullopt);
    }

    AutoreleasePool pool;
    EXPECT_EQ(Date::create(978307200)->toText(), "2001-01-01T00:00:00Z");
    EXPECT_EQ(Date::create(978307200)->getValue(), 978307200);
}

TEST(ScalarTest, ValuesAndText)
{
    AutoreleasePool pool;
    EXPECT_EQ(Integer::create(std::numeric_limits<std::int64_t>::min())->toText(), "-9223372036854775808");
    EXPECT_EQ(Integer::create(7)->getValue(), 7);
    EXPECT_EQ(Real::create(0.1)->toText(), "0.1");
    EXPECT_EQ(Real::create(3)->toText(), "3");
    EXPECT_EQ(Real::create(-1e300)->toText(), "-1e+300");
    EXPECT_EQ(Real::create(2.5)->getValue(), 2.5);
    EXPECT_EQ(Boolean::create(true)->toText(), "true");
    EXPECT_FALSE(Boolean::create(false)->getValue());
    EXPECT_EQ(Data::create({1, 0, 255})->getValue(), (std::vector<std::uint8_t>{1, 0, 255}));
}

TEST(ArrayTest, KeepsOrderThroughEdits)
{
    AutoreleasePool pool;
    Array* array = Array::create();
    String* a = String::create("a");
    String* b = String::create("b");
    String* c = String::create("c");
    EXPECT_EQ(array->lastObject(), nullptr);
    EXPECT_TRUE(array->empty());

    array->add(a);
    array->add(c);
    array->insert(b, 1);
    array->add(a);
    EXPECT_EQ(textsOf(*array), (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(array->count(), 4u);
    EXPECT_EQ(array->objectAt(2), c);
    EXPECT_EQ(array->lastObject(), a);
    EXPECT_EQ(array->indexOf(c), 2u);
    EXPECT_TRUE(array->contains(b));

    array->remove(a); // the first occurrence only
    EXPECT_EQ(textsOf(*array), (std::vector<std::string>{"b", "c", "a"}));
    array->removeAt(1);
    EXPECT_EQ(textsOf(*array), (std::vector<std::string>{"b", "a"}));
    array->insert(c, 0);
    EXPECT_EQ(textsOf(*array), (std::vector<std::string>{"c", "b", "a"}));
    array->remove(String::create("not there"));
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(array->indexOf(String::create("b")), std::nullopt);

    array->removeAll();
    EXPECT_EQ(array->count(), 0u);
    EXPECT_FALSE(array->contains(b));
}

TEST(ArrayTest, BadIndicesAndNullAreReportedAndHarmless)
{
    AutoreleasePool pool;
    const QuietAsserts asserts;
    Array* array = Array::create();
    String* a = String::create("a");
    array->add(a);

    array->add(nullptr);
    array->insert(nullptr, 0);
    EXPECT_EQ(array->objectAt(1), nullptr);
    array->removeAt(5);
    array->insert(String::create("end"), 9); // appended
    EXPECT_EQ(asserts.reports(), 5u);
    EXPECT_EQ(textsOf(*array), (std::vector<std::string>{"a", "end"}));
}

TEST(ArrayTest, RetainsElementsUntilRemoved)
{
    const std::size_t before = Ref::liveObjects();
    RefPtr<Array> array;
    String* kept = nullptr;
    {
        AutoreleasePool pool;
        array = Array::create();
        kept = String::create("kept");
        array->add(kept);
        array->add(String::create("dropped"));
        array->add(String::create("cleared"));
    }
    // The pool is gone; only the array keeps its elements alive.
    EXPECT_EQ(Ref::liveObjects(), before + 4);
    EXPECT_EQ(kept->retainCount(), 1u);
    array->removeAt(1);
    EXPECT_EQ(Ref::liveObjects(), before + 3);
    array->remove(kept);
    EXPECT_EQ(Ref::liveObjects(), before + 2);
    array.reset();
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(DictionaryTest, KeepsKeysInArrivalOrder)
{
    AutoreleasePool pool;
    Dictionary* dictionary = Dictionary::create();
    dictionary->set("zebra", String::create("1"));
    dictionary->set("apple", String::create("2"));
    dictionary->set("mango", String::create("3"));
    dictionary->set("zebra", String::create("replaced"));
    EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"zebra", "apple", "mango"}));
    EXPECT_EQ(textOf(dictionary->objectForKey("zebra")), "replaced");
    EXPECT_EQ(dictionary->objectForKey("pear"), nullptr);

    dictionary->remove("apple");
    dictionary->remove("pear");
    dictionary->set("apple", String::create("back"));
    EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"zebra", "mango", "apple"}));
    EXPECT_EQ(textOf(dictionary->objectForKey("mango")), "3");
    EXPECT_EQ(textOf(dictionary->objectForKey("apple")), "back");
    ASSERT_EQ(dictionary->entries().size(), 3u);
    EXPECT_EQ(dictionary->entries()[1].key, "mango");

    const QuietAsserts asserts;
    dictionary->set("null", nullptr);
    EXPECT_EQ(asserts.reports(), 1u);
    EXPECT_EQ(dictionary->count(), 3u);
    dictionary->removeAll();
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_TRUE(dictionary->keys().empty());
}

TEST(DictionaryTest, RetainsValuesAndReleasesReplacedOnes)
{
    const std::size_t before = Ref::liveObjects();
    RefPtr<Dictionary> dictionary;
    {
        AutoreleasePool pool;
        dictionary = Dictionary::create();
        dictionary->set("a", Integer::create(1));
        dictionary->set("b", Integer::create(2));
        Array* nested = Array::create();
        nested->add(Integer::create(3));
        dictionary->set("nested", nested);
    }
    EXPECT_EQ(Ref::liveObjects(), before + 5);
    {
        AutoreleasePool pool;
        dictionary->set("a", Integer::create(10));
    }
    EXPECT_EQ(Ref::liveObjects(), before + 5);
    EXPECT_EQ(dictionary->intForKey("a", 0), 10);
    dictionary->remove("nested");
    EXPECT_EQ(Ref::liveObjects(), before + 3);
    dictionary.reset();
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(DictionaryTest, TypedLookupsAcceptWhatOtherToolsWrite)
{
    AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    d->set("string", String::create("hello"));
    d->set("numberText", String::create(" 12.75"));
    d->set("yesText", String::create("YES"));
    d->set("integer", Integer::create(-3));
    d->set("huge", Integer::create(std::numeric_limits<std::int64_t>::max()));
    d->set("real", Real::create(2.5));
    d->set("nan", Real::create(std::nan("")));
    d->set("true", Boolean::create(true));
    d->set("dict", Dictionary::create());
    d->set("array", Array::create());
    d->set("data", Data::create({1, 2}));

    struct Case {
        const char* key;
        std::string text;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Fallbacks are "fb", 99, -1.5 and false.
    const Case cases[] = {
        {"string", "hello", 99, -1.5f, false},
        {"numberText", " 12.75", 12, 12.75f, true},
        {"yesText", "YES", 99, -1.5f, true},
        {"integer", "-3", -3, -3.0f, true},
        {"huge", "9223372036854775807", std::numeric_limits<int>::max(), 9.223372e18f, true},
        {"real", "2.5", 2, 2.5f, true},
        {"true", "true", 1, 1.0f, true},
        {"dict", "fb", 99, -1.5f, false},
        {"data", "fb", 99, -1.5f, false},
        {"absent", "fb", 99, -1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(d->textForKey(c.key, "fb"), c.text);
        EXPECT_EQ(d->intForKey(c.key, 99), c.asInt);
        EXPECT_FLOAT_EQ(d->floatForKey(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(d->boolForKey(c.key, false), c.asBool);
    }
    EXPECT_EQ(d->intForKey("nan", 99), 99);
    EXPECT_TRUE(d->boolForKey("string", true));

    EXPECT_EQ(d->textForKey("absent"), "");
    ASSERT_NE(d->stringForKey("string"), nullptr);
    EXPECT_EQ(d->stringForKey("string")->getText(), "hello");
    EXPECT_EQ(d->stringForKey("integer"), nullptr);
    EXPECT_NE(d->dictionaryForKey("dict"), nullptr);
    EXPECT_EQ(d->dictionaryForKey("array"), nullptr);
    EXPECT_NE(d->arrayForKey("array"), nullptr);
    EXPECT_EQ(d->arrayForKey("dict"), nullptr);
    ASSERT_NE(d->dataForKey("data"), nullptr);
    EXPECT_EQ(d->dataForKey("data")->getValue().size(), 2u);
    EXPECT_EQ(d->dataForKey("string"), nullptr);
}
