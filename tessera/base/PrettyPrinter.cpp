/*
 * Builds text by appending each visited value to one result string, which keeps growing over
 * several visits until cleared. Scalars add just their text. Containers add an opening tag, raise
 * the indent by one, render each child and lower the indent again for the closing tag. Each child
 * is rendered by a printer of its own that starts at the raised level, and its finished text is
 * appended to the parent's.
 */
#include "tessera/base/PrettyPrinter.h"

#include "os/foundation/Log.h"
#include "tessera/base/Array.h"
#include "tessera/base/Bool.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Double.h"
#include "tessera/base/Float.h"
#include "tessera/base/Integer.h"
#include "tessera/base/Set.h"
#include "tessera/base/String.h"

namespace tessera {

namespace {
// The printed form of a nested value, rendered by a printer of the nested level.
std::string nestedResult(const Object* value, int level) {
    // A fresh printer starts with an empty result, so the returned string holds this value alone
    // and not the parent's text.
    PrettyPrinter printer(level);
    const_cast<Object*>(value)->acceptVisitor(printer);
    return printer.getResult();
}
}  // namespace

PrettyPrinter::PrettyPrinter(int indentLevel) {
    setIndentLevel(indentLevel);
}

void PrettyPrinter::clear() {
    _result.clear();
}

std::string PrettyPrinter::getResult() {
    return _result;
}

void PrettyPrinter::setIndentLevel(int level) {
    _indentLevel = level;
    // A negative level gives an empty indent; cast to size_t unguarded, it would ask for a huge
    // string.
    _indentString.assign(level > 0 ? static_cast<std::size_t>(level) : 0, '\t');
}

void PrettyPrinter::visitObject(const Object* object) {
    _result += os::format("%p", static_cast<const void*>(object));
}

void PrettyPrinter::visit(const Bool* value) {
    _result += value->getValue() ? "true" : "false";
}

void PrettyPrinter::visit(const Integer* value) {
    _result += os::format("%d", value->getValue());
}

void PrettyPrinter::visit(const Float* value) {
    _result += os::format("%f", static_cast<double>(value->getValue()));
}

void PrettyPrinter::visit(const Double* value) {
    _result += os::format("%lf", value->getValue());
}

void PrettyPrinter::visit(const String* value) {
    _result += value->getString();
}

// At level 0 an array of the strings a and b gives a line break, <array>, the lines "00: a" and
// "01: b" behind one tab each, then </array>.
void PrettyPrinter::visit(const Array* value) {
    _result += "\n" + _indentString + "<array>\n";
    setIndentLevel(_indentLevel + 1);
    for (unsigned int i = 0; i < value->count(); ++i) {
        const Object* element = value->getObjectAtIndex(i);
        // The first null element ends the listing, even if others follow. Testing before the
        // separator is added avoids a stray blank line.
        if (element == nullptr) {
            break;
        }
        if (i > 0) {
            _result += "\n";
        }
        // Indexes are padded to two digits: 7 prints as 07, 100 as 100.
        _result += os::format("%s%02u: ", _indentString.c_str(), i);
        _result += nestedResult(element, _indentLevel);
    }
    setIndentLevel(_indentLevel - 1);
    _result += "\n" + _indentString + "</array>";
}

void PrettyPrinter::visit(const Dictionary* value) {
    _result += "\n" + _indentString + "<dict>\n";
    setIndentLevel(_indentLevel + 1);
    for (const DictElement* element = value->firstElement(); element != nullptr;
         element = element->getNext()) {
        // The separator goes before every entry but the first, so none trails before the closing
        // tag.
        if (element != value->firstElement()) {
            _result += "\n";
        }
        _result += _indentString + element->getStrKey() + ": ";
        _result += nestedResult(element->getObject(), _indentLevel);
    }
    setIndentLevel(_indentLevel - 1);
    _result += "\n" + _indentString + "</dict>";
}

// Members carry no label and appear in the set's iteration order. Unlike the other containers, the
// closing tag is followed by a line break.
void PrettyPrinter::visit(const Set* value) {
    _result += "\n" + _indentString + "<set>\n";
    setIndentLevel(_indentLevel + 1);
    bool first = true;
    for (const Object* member : *value) {
        if (!first) {
            _result += "\n";
        }
        first = false;
        _result += _indentString;
        // A null member leaves a line holding only the indent, and the listing goes on.
        if (member != nullptr) {
            _result += nestedResult(member, _indentLevel);
        }
    }
    setIndentLevel(_indentLevel - 1);
    _result += "\n" + _indentString + "</set>\n";
}

}  // namespace tessera
