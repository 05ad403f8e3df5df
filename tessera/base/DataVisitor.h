#pragma once
// Walks value trees made of engine objects: each object's acceptVisitor calls the visit of its class.

namespace tessera {

class Object;
class Bool;
class Integer;
class Float;
class Double;
class String;
class Array;
class Dictionary;
class Set;
class Data;

class DataVisitor {
public:
    virtual ~DataVisitor() = default;

    // Objects of classes without a visit of their own.
    virtual void visitObject(const Object* object) = 0;

    virtual void visit(const Bool* value) = 0;
    virtual void visit(const Integer* value) = 0;
    virtual void visit(const Float* value) = 0;
    virtual void visit(const Double* value) = 0;
    virtual void visit(const String* value) = 0;
    virtual void visit(const Array* value) = 0;
    virtual void visit(const Dictionary* value) = 0;
    virtual void visit(const Set* value) = 0;
    virtual void visit(const Data* value);
};

}  // namespace tessera
