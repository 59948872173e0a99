#include "engine/data/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Boolean.h"
#include "engine/data/Data.h"
#include "engine/data/Date.h"
#include "engine/data/Dictionary.h"
#include "engine/data/DurableFile.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Integer.h"
#include "engine/data/Real.h"
#include "engine/data/String.h"
#include "engine/data/XmlErrorCapture.h"

namespace engine {

namespace {

// ---- Reading ---------------------------------------------------------------

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

const char* nameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

const xmlNode* nextElement(const xmlNode* node)
{
    while (node != nullptr && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// Character data directly inside the element; comments and stray elements are ignored.
std::string textOf(const xmlNode* element)
{
    std::string text;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content != nullptr)
            text += reinterpret_cast<const char*>(child->content);
    }
    return text;
}

// Decimal or 0x hexadecimal, optionally signed, filling the whole text.
std::optional<std::int64_t> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t largest = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > largest + 1)
            return std::nullopt;
        return magnitude == largest + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > largest)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<double> parseReal(std::string_view text)
{
    // from_chars takes a leading minus but not a plus; Apple's tools write "+infinity".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Whitespace anywhere is ignored, as Apple's tools wrap and indent the lines.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        if (isXmlSpace(c))
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding)
            return std::nullopt;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> bits));
        }
    }
    return bytes;
}

// Turns the element tree into value objects. Containers skip bad entries and
// count them; a bad scalar makes readValue return null with `problem_` set.
class Reader {
public:
    explicit Reader(const std::string& name)
        : name_(name)
    {
    }

    RefPtr<Ref> readDocument(const xmlNode* root)
    {
        const xmlNode* valueNode = root;
        if (isElement(root, "plist")) {
            valueNode = nextElement(root->children);
            if (valueNode == nullptr) {
                fail(root, "the plist element holds no value");
                return nullptr;
            }
            for (const xmlNode* extra = nextElement(valueNode->next); extra != nullptr;
                 extra = nextElement(extra->next))
                skip(extra, "a second value <" + std::string(nameOf(extra)) + "> in plist");
        }
        RefPtr<Ref> value = readValue(valueNode);
        if (!value) {
            fail(problemNode_, problem_);
            return nullptr;
        }
        reportSkips();
        return value;
    }

private:
    RefPtr<Ref> readValue(const xmlNode* node)
    {
        if (isElement(node, "dict"))
            return readDictionary(node);
        if (isElement(node, "array"))
            return readArray(node);
        if (isElement(node, "string"))
            return String::create(textOf(node));
        if (isElement(node, "true"))
            return Boolean::create(true);
        if (isElement(node, "false"))
            return Boolean::create(false);
        const std::string text(trimmed(textOf(node)));
        if (isElement(node, "integer")) {
            if (const auto value = parseInteger(text))
                return Integer::create(*value);
            return bad(node, "integer '" + text + "' is not a 64-bit whole number");
        }
        if (isElement(node, "real")) {
            if (const auto value = parseReal(text))
                return Real::create(*value);
            return bad(node, "real '" + text + "' is not a number");
        }
        if (isElement(node, "date")) {
            if (const auto value = Date::parseIso8601(text))
                return Date::create(*value);
            return bad(node, "date '" + text + "' is not YYYY-MM-DDTHH:MM:SSZ");
        }
        if (isElement(node, "data")) {
            if (auto value = decodeBase64(text))
                return Data::create(std::move(*value));
            return bad(node, "data is not base64");
        }
        return bad(node, "<" + std::string(nameOf(node)) + "> is not a property list value");
    }

    RefPtr<Ref> readDictionary(const xmlNode* node)
    {
        RefPtr<Dictionary> dictionary = Dictionary::create();
        const xmlNode* child = nextElement(node->children);
        while (child != nullptr) {
            if (!isElement(child, "key")) {
                skip(child, "<" + std::string(nameOf(child)) + "> where a dict key belongs");
                child = nextElement(child->next);
                continue;
            }
            const std::string key = textOf(child);
            const xmlNode* valueNode = nextElement(child->next);
            if (valueNode == nullptr || isElement(valueNode, "key")) {
                skip(child, "key '" + key + "' has no value");
                child = valueNode;
                continue;
            }
            if (RefPtr<Ref> value = readValue(valueNode))
                dictionary->set(key, value.get());
            else
                skip(problemNode_, "key '" + key + "': " + problem_);
            child = nextElement(valueNode->next);
        }
        return dictionary;
    }

    RefPtr<Ref> readArray(const xmlNode* node)
    {
        RefPtr<Array> array = Array::create();
        for (const xmlNode* child = nextElement(node->children); child != nullptr; child = nextElement(child->next)) {
            if (RefPtr<Ref> value = readValue(child))
                array->add(value.get());
            else
                skip(problemNode_, problem_);
        }
        return array;
    }

    RefPtr<Ref> bad(const xmlNode* node, std::string problem)
    {
        problemNode_ = node;
        problem_ = std::move(problem);
        return nullptr;
    }

    void skip(const xmlNode* node, const std::string& why)
    {
        if (skipped_++ == 0)
            firstSkip_ = "line " + std::to_string(xmlGetLineNo(node)) + ": " + why;
    }

    void reportSkips() const
    {
        if (skipped_ > 0)
            ENGINE_LOG_WARNING("PropertyList: '%s': skipped %zu bad entr%s, first at %s", name_.c_str(), skipped_,
                skipped_ == 1 ? "y" : "ies", firstSkip_.c_str());
    }

    void fail(const xmlNode* node, const std::string& why) const
    {
        ENGINE_LOG_ERROR(
            "PropertyList: cannot read '%s': line %ld: %s", name_.c_str(), xmlGetLineNo(node), why.c_str());
    }

    const std::string& name_;
    const xmlNode* problemNode_ = nullptr;
    std::string problem_;
    std::size_t skipped_ = 0;
    std::string firstSkip_;
};

void initializeLibxml()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// Entities are how XML documents reach outside themselves or blow up in size;
// property lists have no use for them.
bool declaresEntities(const xmlDoc& document)
{
    const xmlDtd* subset = document.intSubset;
    return subset != nullptr && (subset->entities != nullptr || subset->pentities != nullptr);
}

// ---- Writing ---------------------------------------------------------------

constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n";

// Length of the valid UTF-8 sequence for an XML character at the start of text, or 0.
std::size_t xmlCharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return 0;
    std::uint32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool nonCharacter = codePoint == 0xFFFE || codePoint == 0xFFFF;
    if (overlong || surrogate || nonCharacter || codePoint > 0x10FFFF)
        return 0;
    return length;
}

std::string encodeBase64(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1)
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        text += digits[(group >> 18) & 63];
        text += digits[(group >> 12) & 63];
        text += count > 1 ? digits[(group >> 6) & 63] : '=';
        text += count > 2 ? digits[group & 63] : '=';
    }
    return text;
}

class Writer {
public:
    std::string& text() { return text_; }
    std::size_t replacedCharacters() const { return replaced_; }

    // Appends the value at `depth` tabs; false (with nothing appended) for an unsupported value.
    bool writeValue(const Ref& value, int depth)
    {
        if (const auto* dictionary = dynamic_cast<const Dictionary*>(&value))
            return writeContainer(value, [&] { writeDictionary(*dictionary, depth); });
        if (const auto* array = dynamic_cast<const Array*>(&value))
            return writeContainer(value, [&] { writeArray(*array, depth); });
        if (const auto* string = dynamic_cast<const String*>(&value))
            writeElement(depth, "string", escaped(string->getText()));
        else if (const auto* integer = dynamic_cast<const Integer*>(&value))
            writeElement(depth, "integer", integer->toText());
        else if (const auto* real = dynamic_cast<const Real*>(&value))
            writeElement(depth, "real", real->toText());
        else if (const auto* boolean = dynamic_cast<const Boolean*>(&value))
            writeLine(depth, boolean->getValue() ? "<true/>" : "<false/>");
        else if (const auto* date = dynamic_cast<const Date*>(&value))
            writeElement(depth, "date", date->toText());
        else if (const auto* data = dynamic_cast<const Data*>(&value))
            writeData(*data, depth);
        else {
            ENGINE_ASSERT(false, "PropertyList: a %s is not a property list value, left out", typeid(value).name());
            return false;
        }
        return true;
    }

private:
    template <class Body> bool writeContainer(const Ref& container, Body body)
    {
        if (std::find(path_.begin(), path_.end(), &container) != path_.end()) {
            ENGINE_ASSERT(false, "PropertyList: a container that holds itself is left out");
            return false;
        }
        path_.push_back(&container);
        body();
        path_.pop_back();
        return true;
    }

    void writeDictionary(const Dictionary& dictionary, int depth)
    {
        if (dictionary.count() == 0) {
            writeLine(depth, "<dict/>");
            return;
        }
        writeLine(depth, "<dict>");
        for (const Dictionary::Entry& entry : dictionary.entries()) {
            const std::size_t before = text_.size();
            writeElement(depth + 1, "key", escaped(entry.key));
            if (!writeValue(*entry.value, depth + 1))
                text_.resize(before);
        }
        writeLine(depth, "</dict>");
    }

    void writeArray(const Array& array, int depth)
    {
        if (array.count() == 0) {
            writeLine(depth, "<array/>");
            return;
        }
        writeLine(depth, "<array>");
        for (const Ref* element : array)
            writeValue(*element, depth + 1);
        writeLine(depth, "</array>");
    }

    void writeData(const Data& data, int depth)
    {
        // Short lines at the element's indentation, as Apple's tools wrap them.
        constexpr std::size_t kLineLength = 68;
        const std::string encoded = encodeBase64(data.getValue());
        writeLine(depth, "<data>");
        for (std::size_t i = 0; i < encoded.size(); i += kLineLength)
            writeLine(depth, encoded.substr(i, kLineLength));
        writeLine(depth, "</data>");
    }

    void writeElement(int depth, const char* name, const std::string& content)
    {
        indent(depth);
        text_ += '<';
        text_ += name;
        text_ += '>';
        text_ += content;
        text_ += "</";
        text_ += name;
        text_ += ">\n";
    }

    void writeLine(int depth, std::string_view line)
    {
        indent(depth);
        text_ += line;
        text_ += '\n';
    }

    void indent(int depth) { text_.append(static_cast<std::size_t>(depth), '\t'); }

    std::string escaped(std::string_view raw)
    {
        std::string result;
        result.reserve(raw.size());
        while (!raw.empty()) {
            const std::size_t length = xmlCharacterLength(raw);
            if (length == 0) {
                result += "\xEF\xBF\xBD";
                ++replaced_;
                raw.remove_prefix(1);
                continue;
            }
            switch (raw.front()) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            // A raw carriage return would read back as a line feed.
            case '\r':
                result += "&#13;";
                break;
            default:
                result.append(raw.substr(0, length));
            }
            raw.remove_prefix(length);
        }
        return result;
    }

    std::string text_;
    std::vector<const Ref*> path_;
    std::size_t replaced_ = 0;
};

const char* typeName(const Ref* value)
{
    if (dynamic_cast<const Dictionary*>(value) != nullptr)
        return "a dict";
    if (dynamic_cast<const Array*>(value) != nullptr)
        return "an array";
    return "a single value";
}

template <class T> T* rootFromFile(const std::string& file, const char* wanted)
{
    const auto bytes = FileUtils::instance().getFileData(file, "rb");
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (!bytes)
        return nullptr;
    Ref* root = PropertyList::parse(*bytes, path);
    if (root == nullptr)
        return nullptr;
    auto* typed = dynamic_cast<T*>(root);
    if (typed == nullptr)
        ENGINE_LOG_ERROR("PropertyList: '%s' holds %s, not %s", path.c_str(), typeName(root), wanted);
    return typed;
}

} // namespace

Ref* PropertyList::parse(std::span<const std::uint8_t> bytes, const std::string& nameForLog)
{
    if (bytes.empty()) {
        ENGINE_LOG_ERROR("PropertyList: cannot read '%s': the file is empty", nameForLog.c_str());
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        ENGINE_LOG_ERROR("PropertyList: cannot read '%s': %zu bytes is too large", nameForLog.c_str(), bytes.size());
        return nullptr;
    }
    initializeLibxml();
    const std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) {
        ENGINE_LOG_ERROR("PropertyList: cannot read '%s': out of memory", nameForLog.c_str());
        return nullptr;
    }

    XmlParseErrors errors;
    std::unique_ptr<xmlDoc, DocumentFree> document;
    {
        const XmlErrorCapture capture(errors);
        // No NOENT, DTDLOAD or HUGE: nothing outside these bytes is ever read, and libxml2's size limits hold.
        const int options
            = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        document.reset(xmlCtxtReadMemory(context.get(), reinterpret_cast<const char*>(bytes.data()),
            static_cast<int>(bytes.size()), nullptr, nullptr, options));
    }
    if (!document || errors.failed) {
        const char* why = errors.failed ? errors.message.c_str() : "not well-formed XML";
        ENGINE_LOG_ERROR("PropertyList: cannot read '%s': line %d: %s", nameForLog.c_str(), errors.line, why);
        return nullptr;
    }
    if (declaresEntities(*document)) {
        ENGINE_LOG_ERROR(
            "PropertyList: cannot read '%s': it declares XML entities, which are refused", nameForLog.c_str());
        return nullptr;
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr) {
        ENGINE_LOG_ERROR("PropertyList: cannot read '%s': no root element", nameForLog.c_str());
        return nullptr;
    }
    RefPtr<Ref> value = Reader(nameForLog).readDocument(root);
    // Already auto-released by its factory; the pool keeps it alive for the caller.
    return value.get();
}

Dictionary* PropertyList::dictionaryFromFile(const std::string& file)
{
    return rootFromFile<Dictionary>(file, "a dict");
}

Array* PropertyList::arrayFromFile(const std::string& file) { return rootFromFile<Array>(file, "an array"); }

std::string PropertyList::serialize(const Ref& root)
{
    Writer writer;
    if (!writer.writeValue(root, 0))
        return {};
    if (writer.replacedCharacters() > 0)
        ENGINE_LOG_WARNING(
            "PropertyList: replaced %zu characters that XML cannot hold with U+FFFD", writer.replacedCharacters());
    return kHeader + writer.text() + "</plist>\n";
}

bool PropertyList::writeFile(const Ref& root, const std::string& path)
{
    const std::string text = serialize(root);
    if (text.empty()) {
        ENGINE_LOG_ERROR("PropertyList: not writing '%s': the root is not a property list value", path.c_str());
        return false;
    }
    std::string failure;
    if (DurableFile::writeWhole(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &failure))
        return true;
    ENGINE_LOG_ERROR("PropertyList: cannot write '%s': %s", path.c_str(), failure.c_str());
    return false;
}

} // namespace engine
