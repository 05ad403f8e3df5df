#include "extensions/CCBReader/CCBFileLoader.h"

#include <cstring>
#include <string>

#include "tessera/base/Create.h"

namespace tessera::extension {

CCBFile* CCBFile::create() { return tessera::makeAutoreleased<CCBFile>(); }

CCBFileLoader* CCBFileLoader::loader() { return tessera::newAutoreleased<CCBFileLoader>(); }

tessera::Node* CCBFileLoader::createNode(tessera::Node*, CCBReader*) { return CCBFile::create(); }

void CCBFileLoader::applyCCBFile(tessera::Node* node, tessera::Node*, const char* name, tessera::Node* value,
                                 CCBReader*) {
    // The record's later extra properties go to the embedded root, which is no placeholder.
    auto* file = dynamic_cast<CCBFile*>(node);
    if (file && std::strcmp(name, "ccbFile") == 0)
        file->setCCBFileNode(value);
    else
        unexpectedProperty(name);
}

}  // namespace tessera::extension
