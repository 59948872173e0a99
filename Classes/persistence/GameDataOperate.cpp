#include "persistence/GameDataOperate.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <unistd.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/FileUtils.h"
#include "engine/data/XmlErrorCapture.h"
#include "persistence/zipUtility.h"

namespace {

constexpr const char* kRootName = "Root";
// Starts with "." so that the store's directory scan never takes it for a data file.
constexpr const char* kTemporaryName = ".GameData.tmp";
// Recover mode, as the data files have always been read, but nothing outside the bytes
// is ever loaded: no NOENT, DTDLOAD or HUGE. NOBLANKS drops the previous dump's
// indentation, so that the next dump indents old and new keys alike.
constexpr int kParseOptions
    = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string formatted(const char* format, double value)
{
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int descriptor, const std::vector<std::uint8_t>& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result == 0)
            errno = EIO;
        if (result <= 0)
            return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Logs why path could not be saved, removes the temporary file and gives false.
bool abandonSave(const std::string& path, const std::string& temporary, const char* step, int error)
{
    ENGINE_LOG_WARNING("GameDataOperate: cannot save '%s': %s '%s' failed: %s", path.c_str(), step, temporary.c_str(),
        std::strerror(error != 0 ? error : EIO));
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

// A crash at any moment leaves either the old file or the new one at path.
bool GameDataOperate::writeDurably(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string directory = directoryOf(path);
    const std::string temporary = directory + "/" + kTemporaryName;
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return abandonSave(path, temporary, "creating", errno);
    if (!writeAll(descriptor, bytes) || ::fsync(descriptor) != 0) {
        const int error = errno;
        ::close(descriptor);
        return abandonSave(path, temporary, "writing", error);
    }
    if (::close(descriptor) != 0)
        return abandonSave(path, temporary, "closing", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return abandonSave(path, temporary, "renaming", errno);
    // The rename is durable only once the directory is; a filesystem that cannot sync
    // directories still has the new file in place, so this is not a failed save.
    const int directoryDescriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryDescriptor >= 0) {
        ::fsync(directoryDescriptor);
        ::close(directoryDescriptor);
    }
    return true;
}

GameDataOperate::GameDataOperate() { xmlInitParser(); }

GameDataOperate::~GameDataOperate()
{
    flush();
    freeDocument();
}

bool GameDataOperate::getBoolForKey(const char* key, bool defaultValue) const
{
    const std::string content = contentForKey(key);
    return content.empty() ? defaultValue : content == "true";
}

int GameDataOperate::getIntegerForKey(const char* key, int defaultValue) const
{
    const std::string content = contentForKey(key);
    return content.empty() ? defaultValue : std::atoi(content.c_str());
}

std::string GameDataOperate::getStringForKey(const char* key, const std::string& defaultValue) const
{
    const std::string content = contentForKey(key);
    return content.empty() ? defaultValue : content;
}

double GameDataOperate::getDoubleForKey(const char* key, double defaultValue) const
{
    const std::string content = contentForKey(key);
    return content.empty() ? defaultValue : std::strtod(content.c_str(), nullptr);
}

float GameDataOperate::getFloatForKey(const char* key, float defaultValue) const
{
    const std::string content = contentForKey(key);
    return content.empty() ? defaultValue : static_cast<float>(std::strtod(content.c_str(), nullptr));
}

void GameDataOperate::setBoolForKey(const char* key, bool value) { setContentForKey(key, value ? "true" : "false"); }

void GameDataOperate::setIntegerForKey(const char* key, int value) { setContentForKey(key, std::to_string(value)); }

void GameDataOperate::setStringForKey(const char* key, const std::string& value) { setContentForKey(key, value); }

void GameDataOperate::setDoubleForKey(const char* key, double value) { setContentForKey(key, formatted("%f", value)); }

void GameDataOperate::setFloatForKey(const char* key, float value)
{
    setContentForKey(key, formatted("%f", static_cast<double>(value)));
}

std::vector<std::string> GameDataOperate::allKeys() const
{
    std::vector<std::string> keys;
    const xmlNode* root = rootNode();
    if (root == nullptr)
        return keys;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            keys.emplace_back(reinterpret_cast<const char*>(child->name));
    }
    return keys;
}

bool GameDataOperate::openFileWithAppID(const std::string& path, const std::string& password, bool createIfMissing)
{
    ENGINE_ASSERT(!path.empty(), "Invalid filename for game data");
    ENGINE_ASSERT(!password.empty(), "Invalid app id");
    setCurrentPath(path);
    password_ = password;
    if (openXMLFile(path))
        return true;
    if (createIfMissing && !engine::FileUtils::instance().isFileExist(path))
        return createDefaultXMLDoc();
    return false;
}

bool GameDataOperate::openXMLFile(const std::string& path)
{
    ENGINE_ASSERT(!path.empty(), "Invalid filename for xml file");
    freeDocument();
    if (path.empty() || !engine::FileUtils::instance().isFileExist(path))
        return false;

    std::vector<std::uint8_t> bytes;
    {
        const engine::RefPtr<zipUtility> zip(new zipUtility());
        zip->release(); // the handle now holds the only reference
        const bool read = zip->unzipOpenFile(path, password_) && zip->unzipFileToMemory(bytes);
        zip->unzipCloseFile();
        if (!read)
            return false;
    }

    engine::XmlParseErrors errors;
    xmlDoc* document = nullptr;
    {
        const engine::XmlErrorCapture capture(errors);
        document = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
            baseNameOf(path).c_str(), "utf-8", kParseOptions);
    }
    if (document == nullptr || xmlDocGetRootElement(document) == nullptr) {
        const std::string why = errors.failed ? "line " + std::to_string(errors.line) + ": " + errors.message
                                              : std::string("no root element");
        ENGINE_LOG_WARNING("GameDataOperate: '%s' holds no data document: %s", path.c_str(), why.c_str());
        if (document != nullptr)
            xmlFreeDoc(document);
        return false;
    }
    if (errors.failed)
        ENGINE_LOG_WARNING("GameDataOperate: '%s' was read despite an XML error at line %d: %s", path.c_str(),
            errors.line, errors.message.c_str());
    document_ = document;
    return true;
}

bool GameDataOperate::flush()
{
    if (document_ == nullptr || currentPath_.empty())
        return false;
    const std::vector<std::uint8_t> bytes = archiveFor(currentPath_);
    return !bytes.empty() && writeDurably(currentPath_, bytes);
}

bool GameDataOperate::saveFileTo(const std::string& path)
{
    setCurrentPath(path);
    return flush();
}

std::vector<std::uint8_t> GameDataOperate::archiveFor(const std::string& path) const
{
    if (document_ == nullptr || path.empty())
        return {};
    xmlChar* dump = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document_, &dump, &size, "UTF-8", 1);
    if (dump == nullptr) {
        ENGINE_LOG_ERROR("GameDataOperate: cannot save '%s': libxml2 cannot dump the document", path.c_str());
        return {};
    }

    const engine::RefPtr<zipUtility> zip(new zipUtility());
    zip->release(); // the handle now holds the only reference
    bool archived = zip->createZipFile(password_);
    if (archived && !zip->addFileToZipWithMemory(dump, static_cast<std::size_t>(size), baseNameOf(path))) {
        ENGINE_LOG_ERROR("fail save to zip file '%s'", path.c_str());
        archived = false;
    }
    archived = zip->closeZipFile() && archived;
    xmlFree(dump);
    return archived ? zip->archive() : std::vector<std::uint8_t>();
}

bool GameDataOperate::createDefaultXMLDoc()
{
    freeDocument();
    xmlDoc* document = xmlNewDoc(xml("1.0"));
    if (document == nullptr) {
        ENGINE_LOG_ERROR("can not create xml doc");
        return false;
    }
    xmlNode* root = xmlNewDocNode(document, nullptr, xml(kRootName), nullptr);
    if (root == nullptr) {
        ENGINE_LOG_ERROR("can not create root node");
        xmlFreeDoc(document);
        return false;
    }
    xmlDocSetRootElement(document, root);
    document_ = document;
    return true;
}

bool GameDataOperate::isValidateXML() const
{
    return document_ != nullptr && xmlDocGetRootElement(document_) != nullptr;
}

xmlNode* GameDataOperate::rootNode() const
{
    xmlNode* root = document_ != nullptr ? xmlDocGetRootElement(document_) : nullptr;
    if (root == nullptr)
        ENGINE_LOG_WARNING("read root node error");
    return root;
}

xmlNode* GameDataOperate::findKey(xmlNode* root, const char* key) const
{
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, xml(key)))
            return child;
    }
    return nullptr;
}

std::string GameDataOperate::contentForKey(const char* key) const
{
    if (key == nullptr)
        return {};
    xmlNode* root = rootNode();
    xmlNode* node = root != nullptr ? findKey(root, key) : nullptr;
    if (node == nullptr)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

void GameDataOperate::setContentForKey(const char* key, const std::string& value)
{
    if (key == nullptr)
        return;
    // An element that is not a valid name would make the whole file unreadable on the next start.
    if (xmlValidateName(xml(key), 0) != 0) {
        ENGINE_LOG_WARNING("GameDataOperate: refused key '%s': not an XML element name", key);
        return;
    }
    xmlNode* root = rootNode();
    if (root == nullptr)
        return;
    xmlNode* node = findKey(root, key);
    if (node == nullptr)
        node = xmlAddChild(root, xmlNewDocNode(document_, nullptr, xml(key), nullptr));
    else
        xmlNodeSetContent(node, nullptr);
    // A text node, unlike xmlNodeSetContent, takes "&" and "<" literally.
    if (node != nullptr)
        xmlAddChild(node, xmlNewDocText(document_, xml(value.c_str())));
}

void GameDataOperate::freeDocument()
{
    if (document_ != nullptr) {
        xmlFreeDoc(document_);
        document_ = nullptr;
    }
}
