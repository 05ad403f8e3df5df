/*
 * Parses XML into a tinyxml2 tree and replays that tree to a delegator as start, text and end
 * calls, with the parser as their context.
 */
#include "tessera/platform/SAXParser.h"

#include <cstring>
#include <vector>

#include "tessera/platform/FileUtils.h"

namespace tessera {

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) {
    // Holds pointers into the document, not copies. Two attributes give five entries, and an
    // element without attributes still passes a valid list that holds just the closing null.
    std::vector<const char*> attributes;
    for (const tinyxml2::XMLAttribute* a = firstAttribute; a; a = a->Next()) {
        attributes.push_back(a->Name());
        attributes.push_back(a->Value());
    }
    attributes.push_back(nullptr);
    if (SAXDelegator* d = _parser->getDelegator()) d->startElement(_parser, element.Value(), attributes.data());
    return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element) {
    if (SAXDelegator* d = _parser->getDelegator()) d->endElement(_parser, element.Value());
    return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text) {
    const char* value = text.Value();
    if (SAXDelegator* d = _parser->getDelegator())
        d->textHandler(_parser, value, value ? static_cast<int>(std::strlen(value)) : 0);
    return true;
}

bool SAXParser::init(const char*) { return true; }

bool SAXParser::parse(const char* xmlData, unsigned int length) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // With null data the document stays empty, so the walk fires no element or text events and the
    // result is still true.
    if (xmlData) document.Parse(xmlData, length);
    XmlSaxHander handler(this);
    return document.Accept(&handler);
}

bool SAXParser::parse(const char* filename) {
    unsigned long size = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(filename, "rt", &size);
    bool result = false;
    // The nested parse finishes its callbacks before it returns, so the file's bytes can be
    // released right after it.
    if (data && size > 0) result = parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    delete[] data;
    return result;
}

}  // namespace tessera
