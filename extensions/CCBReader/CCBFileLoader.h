#pragma once
// An embedded document: the placeholder node a document holds where it embeds another one, and
// its loader. After the record is read the reader puts the embedded root in the placeholder's
// place.
#include "extensions/CCBReader/NodeLoader.h"
#include "tessera/scene/Node.h"

namespace tessera::extension {

class CCBFile : public tessera::Node {
public:
    static CCBFile* create();
    tessera::Node* getCCBFileNode() const { return _ccbFileNode; }
    void setCCBFileNode(tessera::Node* node) { _ccbFileNode = node; }

private:
    tessera::Retained<tessera::Node> _ccbFileNode;
};

class CCBFileLoader : public NodeLoader {
public:
    static CCBFileLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyCCBFile(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Node* value,
                      CCBReader* reader) override;
};

}  // namespace tessera::extension
