#include "engine/data/XmlErrorCapture.h"

#include <libxml/globals.h>

namespace engine {

XmlErrorCapture::XmlErrorCapture(XmlParseErrors& errors)
    : previousHandler_(xmlStructuredError)
    , previousContext_(xmlStructuredErrorContext)
{
    xmlSetStructuredErrorFunc(&errors, &XmlErrorCapture::collect);
}

XmlErrorCapture::~XmlErrorCapture() { xmlSetStructuredErrorFunc(previousContext_, previousHandler_); }

void XmlErrorCapture::collect(void* context, xmlErrorPtr error)
{
    auto* errors = static_cast<XmlParseErrors*>(context);
    if (error == nullptr || error->level < XML_ERR_ERROR || errors->failed)
        return;
    errors->failed = true;
    errors->line = error->line;
    errors->message = error->message != nullptr ? error->message : "unknown XML error";
    while (!errors->message.empty() && (errors->message.back() == '\n' || errors->message.back() == ' '))
        errors->message.pop_back();
}

} // namespace engine
