#pragma once
// Event-by-event XML reading: a document parsed by tinyxml2 is walked and its elements and texts
// are reported to a SAXDelegator. Strings passed to the delegator are valid only during the call.
#include <tinyxml2.h>

namespace tessera {

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // `attributes`: name, value, name, value, ... in document order, ended by a null entry.
    virtual void startElement(void* context, const char* name, const char** attributes) = 0;
    virtual void endElement(void* context, const char* name) = 0;
    virtual void textHandler(void* context, const char* text, int length) = 0;
};

class SAXParser {
public:
    SAXParser() = default;

    // The encoding is ignored (tinyxml2 reads UTF-8).
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }
    SAXDelegator* getDelegator() const { return _delegator; }

    // Parses exactly `length` bytes (no terminator needed). Malformed XML is not reported: the
    // delegator receives the events of whatever was built.
    bool parse(const char* xmlData, unsigned int length);
    // Reads the file through FileUtils; false (no events) when it is missing or empty.
    bool parse(const char* filename);

private:
    SAXDelegator* _delegator = nullptr;
};

// The tinyxml2 visitor that turns the walk into the parser's events.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(SAXParser* parser) : _parser(parser) {}
    ~XmlSaxHander() override = default;

    bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
    bool VisitExit(const tinyxml2::XMLDocument&) override { return true; }
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override;
    bool VisitExit(const tinyxml2::XMLElement& element) override;
    bool Visit(const tinyxml2::XMLDeclaration&) override { return true; }
    bool Visit(const tinyxml2::XMLText& text) override;
    bool Visit(const tinyxml2::XMLComment&) override { return true; }
    bool Visit(const tinyxml2::XMLUnknown&) override { return true; }

private:
    SAXParser* _parser;
};

}  // namespace tessera
