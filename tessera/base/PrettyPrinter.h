#pragma once
// Renders a value tree as indented text (one tab per level).
#include <string>

#include "tessera/base/DataVisitor.h"

namespace tessera {

class PrettyPrinter : public DataVisitor {
public:
    explicit PrettyPrinter(int indentLevel = 0);

    void visitObject(const Object* object) override;
    void visit(const Bool* value) override;
    void visit(const Integer* value) override;
    void visit(const Float* value) override;
    void visit(const Double* value) override;
    void visit(const String* value) override;
    void visit(const Array* value) override;
    void visit(const Dictionary* value) override;
    void visit(const Set* value) override;
    using DataVisitor::visit;  // Data is printed as a generic object

    virtual void clear();
    virtual std::string getResult();

    void setIndentLevel(int level);

private:
    int _indentLevel;
    std::string _indentString;
    std::string _result;
};

}  // namespace tessera
