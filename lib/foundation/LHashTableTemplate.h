// LHashTableTemplate: string keys to string values, kept in one red-black tree (no hashing).
// Keys may repeat; a lookup finds whichever equal node the tree search meets first.
#pragma once

#include <stddef.h>
#include <string.h>

#include "foundation/LRBTree.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LURICoding.h"

template <class C>
class LHashTableTemplate {
public:
    typedef LRBTree<LStringLongKeyTemplate<C>, LStringLongTemplate<C>> Tree;

    // Owns every key and value.
    Tree tree;

    LHashTableTemplate() = default;
    LHashTableTemplate(const LHashTableTemplate&) = delete;
    LHashTableTemplate& operator=(const LHashTableTemplate&) = delete;

    // Adds the pairs of a query text "key=value&key=value", percent-decoded ('+' is a blank).
    // A pair with an empty key is skipped; a key without '=' gets the value ""; a repeated key
    // adds another node.
    void LoadHTTPString(const C* text)
    {
        if (!text)
            return;
        LStringLongTemplate<C> key, value;
        key.GrowToSize(8192);
        value.GrowToSize(8192);
        while (*text) {
            key.Clear();
            LStringLongTemplateWriter<C> keyWriter(key);
            text += LURIDecodeToWriterDirect(keyWriter, text, "=&");
            _Terminate(key);
            if (*text == '=')
                text++;
            value.Clear();
            LStringLongTemplateWriter<C> valueWriter(value);
            text += LURIDecodeToWriterDirect(valueWriter, text, '&');
            _Terminate(value);
            if (key.length)
                tree.Add(key.c_str(), new LStringLongTemplate<C>(value.c_str()));
            if (*text == '&')
                text++;
        }
    }

    // The same as LoadHTTPString: the text is UTF-8 either way.
    void LoadHTTPStringUTF8(const C* text) { LoadHTTPString(text); }

    // default when name is missing or its value is empty; otherwise whether the value (read
    // into 260 bytes, cut at 259) begins with '1'.
    bool GetBool(const C* name, bool defaultValue) const
    {
        C buffer[260];
        if (!GetString(name, buffer) || !buffer[0])
            return defaultValue;
        return buffer[0] == '1';
    }

    // Copies the value of name (a null value reads as ""); false (out untouched) when missing.
    bool GetString(const C* name, LStringLongTemplate<C>& out) const
    {
        const typename Tree::Node* node = tree.FindNode(name);
        if (!node)
            return false;
        out = node->value ? node->value->c_str() : "";
        return true;
    }

    // The same into a 260-byte buffer, cut at 259 bytes and terminated.
    bool GetString(const C* name, C* out) const
    {
        const typename Tree::Node* node = tree.FindNode(name);
        if (!node)
            return false;
        const C* text = node->value ? node->value->c_str() : "";
        size_t n = 0;
        while (n < 259 && text[n])
            n++;
        memcpy(out, text, n * sizeof(C));
        out[n] = 0;
        return true;
    }

private:
    static void _Terminate(LStringLongTemplate<C>& s)
    {
        if (s.data)
            s.data[s.length] = 0;
    }
};
