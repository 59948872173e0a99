#pragma once

#include <libxml/xmlerror.h>
#include <string>

namespace engine {

// The first error libxml2 reported while parsing; warnings do not count.
struct XmlParseErrors {
    bool failed = false;
    int line = 0;
    std::string message;
};

// Routes this thread's libxml2 errors into an XmlParseErrors instead of
// standard error while it lives, so a bad file gives one line of ours.
class XmlErrorCapture {
public:
    explicit XmlErrorCapture(XmlParseErrors& errors);
    ~XmlErrorCapture();
    XmlErrorCapture(const XmlErrorCapture&) = delete;
    XmlErrorCapture& operator=(const XmlErrorCapture&) = delete;

private:
    static void collect(void* context, xmlErrorPtr error);

    xmlStructuredErrorFunc previousHandler_;
    void* previousContext_;
};

} // namespace engine
