// The XML element model: construction, lookup and editing.
#include "foundation/LXMLElement.h"

#include <stdlib.h>
#include <string.h>

#include <new>

static bool LXMLReplaceText(char*& field, const char* value)
{
    char* copy = nullptr;
    if (value) {
        // The copy is made before the old text is freed, so a failed strdup leaves field
        // unchanged, and value may even point into the old text.
        copy = strdup(value);
        if (!copy)
            return false;
    }
    free(field);
    field = copy;
    return true;
}

LXMLElement::LXMLElement() : next(nullptr), preserve(false), name(nullptr), text(nullptr) {}

LXMLElement::LXMLElement(const char* elementName)
    : next(nullptr), preserve(false), name(nullptr), text(nullptr)
{
    // When strdup fails, name stays null and the object looks like a text node; AddElement tests
    // name to catch this.
    if (elementName)
        name = strdup(elementName);
}

LXMLElement::~LXMLElement()
{
    // Both strings come from strdup, so they are released with free, which accepts null.
    free(name);
    free(text);
}

bool LXMLElement::SetName(const char* value) { return LXMLReplaceText(name, value); }

bool LXMLElement::SetText(const char* value) { return LXMLReplaceText(text, value); }

LXMLElement* LXMLElement::GetElement(const char* elementName) const
{
    if (!elementName)
        return nullptr;
    // Text nodes among the children have a null name and must be skipped before strcmp.
    for (LXMLElement* child = children.head; child; child = child->next)
        if (child->name && strcmp(child->name, elementName) == 0)
            return child;
    return nullptr;
}

const char* LXMLElement::GetAttribute(const char* attributeName) const
{
    AttributeTree::Node* node = attributes.FindNode(attributeName);
    if (!node)
        return nullptr;
    // A node without a value gives "", because null is kept for an attribute that is not set.
    return node->value ? node->value->c_str() : "";
}

bool LXMLElement::SetAttribute(const char* attributeName, const char* value)
{
    LStringLongTemplate<char>* copy = new (std::nothrow) LStringLongTemplate<char>(value ? value : "");
    if (!copy)
        return false;
    // Null data counts as a failed copy, even for an empty value, and nothing is stored then.
    if (!copy->data) {
        delete copy;
        return false;
    }
    return attributes.UpdateOrAdd(attributeName ? attributeName : "", copy) != nullptr;
}

void LXMLElement::AppendChild(LXMLElement* child)
{
    if (child)
        children.AddTail(child);
}

LXMLElement* LXMLElement::AddElement(const char* elementName)
{
    // A null argument becomes "", since passing null on would build a text node; a null
    // child->name below can then only mean that strdup failed.
    LXMLElement* child = new (std::nothrow) LXMLElement(elementName ? elementName : "");
    if (!child)
        return nullptr;
    if (!child->name) {
        delete child;
        return nullptr;
    }
    child->preserve = preserve;
    AppendChild(child);
    return child;
}

LXMLElement* LXMLElement::AddText(const char* nodeText)
{
    LXMLElement* child = new (std::nothrow) LXMLElement();
    if (!child)
        return nullptr;
    if (!child->SetText(nodeText ? nodeText : "")) {
        delete child;
        return nullptr;
    }
    child->preserve = preserve;
    AppendChild(child);
    return child;
}
