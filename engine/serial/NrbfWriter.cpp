/*
 * Serialises an NrbfGraph into an MS-NRBF stream, starting at the root and following node values,
 * so nodes that cannot be reached are left out. Encoder::Run writes the header, works through a
 * queue of nodes and closes with the end record. WriteNode hands each node to WriteClass or
 * WriteArray, whose values go out through Primitive or ValueRecord. A node met for the first time
 * is either written in place or queued and referred to by id. Ids for objects, strings and
 * libraries come from one counter. An invalid graph raises EncodeError, which NrbfWriter::Write
 * reports as text.
 */
#include "engine/serial/NrbfWriter.h"

#include <bit>
#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

// Stays within this file: NrbfWriter::Write catches it and passes on its text.
struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keeps only a reference to the graph, which must outlive it. Run moves the output away, so an
// instance serves for one call.
class Encoder {
  public:
    explicit Encoder(const NrbfGraph& g) : g_(g) {}

    std::vector<uint8_t> Run() {
        const auto& root = g_.root;
        if (!root.IsNode() || root.node() < 0 || root.node() >= static_cast<int>(g_.nodes.size()))
            throw EncodeError("the root is not an object of the graph");
        // The header names the root before any object is written, so its id is handed out here. As
        // the first id, it is 1.
        int32_t rootId = IdFor(root.node());
        U8(static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader));
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(root.node());
        // Nodes queued by ValueRecord become top-level records at depth 0. A long chain of
        // references therefore lengthens the queue, not the call stack.
        while (!queue_.empty()) {
            int node = queue_.front();
            queue_.pop_front();
            WriteNode(node, 0);
        }
        U8(static_cast<uint8_t>(NrbfRecordType::MessageEnd));
        return std::move(out_);
    }

  private:
    const NrbfGraph& g_;
    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    // An entry also means that the node has been written or queued, which ValueRecord relies on to
    // do so just once.
    std::unordered_map<int, int32_t> nodeIds_;
    std::unordered_map<int, bool> written_;
    std::map<std::string, int32_t> libraries_;
    std::map<std::string, int32_t> metas_;
    std::deque<int> queue_;

    void U8(uint8_t b) { out_.push_back(b); }
    // Lowest byte first. Only the low width bytes are kept, so I32(-1) comes out as FF FF FF FF.
    void Unsigned(uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFF) throw EncodeError("string longer than the format allows");
        uint32_t n = static_cast<uint32_t>(s.size());
        // The length goes out in groups of 7 bits, lowest first, with the top bit set while more
        // follow: 300 becomes AC 02. Testing at the end of the loop gives an empty string its
        // single 0 byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Utf8(uint64_t cp) {
        // Surrogates have no UTF-8 form of their own and are refused along with values past the
        // last code point. As an example of the branches below, 0x20AC takes three bytes, E2 82
        // AC.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw EncodeError("Char value is not a character");
        if (cp < 0x80) {
            U8(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
            U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
            U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
    }

    int32_t IdFor(int node) {
        if (node < 0 || node >= static_cast<int>(g_.nodes.size()))
            throw EncodeError("reference to a missing node");
        auto [it, fresh] = nodeIds_.try_emplace(node, 0);
        if (fresh) it->second = nextId_++;
        return it->second;
    }

    // Writes the library record on first use, so it must not be called once another record has
    // been started: the library record would land in the middle of it.
    int32_t LibraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        int32_t id = nextId_++;
        libraries_[name] = id;
        U8(static_cast<uint8_t>(NrbfRecordType::BinaryLibrary));
        I32(id);
        String(name);
        return id;
    }

    // Writes the bare value with no record byte. The type must match exactly, because the reader
    // takes the width from the declared type and a mismatch would shift all that follows.
    void Primitive(NrbfPrimitive type, const NrbfValue& v) {
        if (v.kind() != NrbfValue::Kind::Primitive || v.type() != type)
            throw EncodeError(std::string("value does not match its declared type ") +
                              NrbfPrimitiveName(type));
        switch (type) {
            case NrbfPrimitive::Boolean:
                U8(v.rawSigned() ? 1 : 0);
                break;
            case NrbfPrimitive::Single:
                Unsigned(std::bit_cast<uint32_t>(static_cast<float>(v.rawFloating())), 4);
                break;
            case NrbfPrimitive::Double:
                Unsigned(std::bit_cast<uint64_t>(v.rawFloating()), 8);
                break;
            case NrbfPrimitive::Char:
                Utf8(v.rawUnsigned());
                break;
            case NrbfPrimitive::Decimal:
                String(v.text());
                break;
            case NrbfPrimitive::Null:
            case NrbfPrimitive::String:
                throw EncodeError("String or Null is not an inline primitive");
            default:
                Unsigned(v.rawUnsigned(), NrbfPrimitiveSize(type));
                break;
        }
    }

    // One member or element value that is not an inline primitive.
    void ValueRecord(const NrbfValue& v, int depth) {
        switch (v.kind()) {
            case NrbfValue::Kind::Null:
                U8(static_cast<uint8_t>(NrbfRecordType::ObjectNull));
                return;
            case NrbfValue::Kind::String:
                U8(static_cast<uint8_t>(NrbfRecordType::BinaryObjectString));
                // Each string value gets a fresh id and is written in full, even if the same text
                // went out before.
                I32(nextId_++);
                String(v.text());
                return;
            case NrbfValue::Kind::Primitive:
                if (v.type() == NrbfPrimitive::String || v.type() == NrbfPrimitive::Null)
                    throw EncodeError("boxed String or Null primitive");
                U8(static_cast<uint8_t>(NrbfRecordType::MemberPrimitiveTyped));
                U8(static_cast<uint8_t>(v.type()));
                Primitive(v.type(), v);
                return;
            case NrbfValue::Kind::Node: {
                int node = v.node();
                bool inlineValue = false;
                if (node >= 0 && node < static_cast<int>(g_.nodes.size()))
                    if (auto* c = std::get_if<NrbfClass>(&g_.nodes[static_cast<size_t>(node)]))
                        inlineValue = c->inlineValue;
                // Must be asked before IdFor, which enters the node. Only a class flagged
                // inlineValue and not met before is written in place; a second mention of it
                // becomes a reference. Arrays are always queued and referenced.
                bool known = nodeIds_.count(node) > 0;
                int32_t id = IdFor(node);
                if (inlineValue && !known) {
                    WriteNode(node, depth + 1);
                    return;
                }
                if (!known) queue_.push_back(node);
                U8(static_cast<uint8_t>(NrbfRecordType::MemberReference));
                I32(id);
                return;
            }
            case NrbfValue::Kind::Reference:
                throw EncodeError("unresolved reference in the graph");
        }
    }

    // Picks the shortest record for n nulls, where n is at least 1: one byte for a single null,
    // two bytes for 3, five bytes for 300.
    void NullRun(int64_t n) {
        if (n == 1) {
            U8(static_cast<uint8_t>(NrbfRecordType::ObjectNull));
        } else if (n < 256) {
            U8(static_cast<uint8_t>(NrbfRecordType::ObjectNullMultiple256));
            U8(static_cast<uint8_t>(n));
        } else {
            U8(static_cast<uint8_t>(NrbfRecordType::ObjectNullMultiple));
            I32(static_cast<int32_t>(n));
        }
    }

    void TypeKinds(const std::vector<NrbfMemberType>& types) {
        for (const auto& t : types)
            U8(static_cast<uint8_t>(t.binary));
    }
    void AdditionalInfo(const NrbfMemberType& t) {
        switch (t.binary) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (t.primitive == NrbfPrimitive::String || t.primitive == NrbfPrimitive::Null ||
                    !NrbfIsKnownPrimitive(static_cast<uint8_t>(t.primitive)))
                    throw EncodeError("member declared with a primitive type that has no inline form");
                U8(static_cast<uint8_t>(t.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                String(t.className);
                break;
            case NrbfBinaryType::Class: {
                // The library is only looked up here, since the surrounding record is already
                // under way. WriteClass and WriteArray declare it beforehand.
                auto it = libraries_.find(t.library);
                if (it == libraries_.end()) throw EncodeError("library of a member type was not declared");
                String(t.className);
                I32(it->second);
                break;
            }
            default:
                break;
        }
    }

    // Two classes share metadata only if library, name and all member names and types agree, in
    // the same order. Types count because ClassWithId repeats none of them.
    static std::string MetaKey(const NrbfClass& c) {
        std::string key = c.library + '\n' + c.name;
        for (size_t i = 0; i < c.memberNames.size(); ++i) {
            const auto& t = c.memberTypes[i];
            key += '\n' + c.memberNames[i] + '\t' + std::to_string(static_cast<int>(t.binary)) + '\t' +
                   std::to_string(static_cast<int>(t.primitive)) + '\t' + t.className + '\t' + t.library;
        }
        return key;
    }

    void WriteClass(const NrbfClass& c, int32_t id, int depth) {
        if (c.memberNames.size() != c.memberTypes.size() || c.memberNames.size() != c.values.size())
            throw EncodeError("class " + c.name + " has members without types or values");
        // The size check above has to come first, as MetaKey indexes memberTypes by the position
        // in memberNames.
        std::string key = MetaKey(c);
        if (auto it = metas_.find(key); it != metas_.end()) {
            U8(static_cast<uint8_t>(NrbfRecordType::ClassWithId));
            I32(id);
            I32(it->second);
        } else {
            // Libraries go out before the record that names them.
            for (const auto& t : c.memberTypes)
                if (t.binary == NrbfBinaryType::Class) LibraryId(t.library);
            int32_t library = c.library.empty() ? 0 : LibraryId(c.library);
            // Entered before the values are written, so a value of the same class nested in place
            // can use the short ClassWithId form. By then the metadata itself is already in the
            // output.
            metas_[key] = id;
            U8(static_cast<uint8_t>(c.library.empty() ? NrbfRecordType::SystemClassWithMembersAndTypes
                                                      : NrbfRecordType::ClassWithMembersAndTypes));
            I32(id);
            String(c.name);
            I32(static_cast<int32_t>(c.memberNames.size()));
            for (const auto& n : c.memberNames)
                String(n);
            // All kinds come first and all details after them, the order in which the reader
            // expects them.
            TypeKinds(c.memberTypes);
            for (const auto& t : c.memberTypes)
                AdditionalInfo(t);
            if (!c.library.empty()) I32(library);
        }
        for (size_t i = 0; i < c.values.size(); ++i) {
            if (c.memberTypes[i].binary == NrbfBinaryType::Primitive)
                Primitive(c.memberTypes[i].primitive, c.values[i]);
            else
                ValueRecord(c.values[i], depth);
        }
    }

    void WriteArray(const NrbfArray& a, int32_t id, int depth) {
        int64_t total = 1;
        for (int32_t n : a.lengths)
            total *= n;
        // A zero length with no elements passes. The reader derives the element count from the
        // lengths alone, so the two must agree.
        if (a.lengths.empty() || total != static_cast<int64_t>(a.elements.size()))
            throw EncodeError("array lengths do not match its elements");
        const auto& e = a.element;
        // One-dimensional arrays of strings, objects or primitives have compact records with an
        // implied or short type. Other element types, and any array with several dimensions, need
        // the full BinaryArray header.
        bool single = a.lengths.size() == 1;
        if (single && e.binary == NrbfBinaryType::String) {
            U8(static_cast<uint8_t>(NrbfRecordType::ArraySingleString));
        } else if (single && e.binary == NrbfBinaryType::Object) {
            U8(static_cast<uint8_t>(NrbfRecordType::ArraySingleObject));
        } else if (single && e.binary == NrbfBinaryType::Primitive) {
            U8(static_cast<uint8_t>(NrbfRecordType::ArraySinglePrimitive));
        } else {
            if (e.binary == NrbfBinaryType::Class) LibraryId(e.library);
            U8(static_cast<uint8_t>(NrbfRecordType::BinaryArray));
            I32(id);
            // Shape 0 for one dimension and 2 for several. Neither is followed by lower bounds,
            // which the model does not keep.
            U8(single ? 0 : 2);
            I32(static_cast<int32_t>(a.lengths.size()));
            for (int32_t n : a.lengths)
                I32(n);
            U8(static_cast<uint8_t>(e.binary));
            AdditionalInfo(e);
            Elements(a, depth);
            return;
        }
        I32(id);
        I32(a.lengths[0]);
        if (e.binary == NrbfBinaryType::Primitive) AdditionalInfo(e);
        Elements(a, depth);
    }

    void Elements(const NrbfArray& a, int depth) {
        if (a.element.binary == NrbfBinaryType::Primitive) {
            for (const auto& v : a.elements)
                Primitive(a.element.primitive, v);
            return;
        }
        // Neighbouring nulls are gathered into one run, so i moves past the whole run at once.
        // Each run starts at a null, hence its length is never 0.
        for (size_t i = 0; i < a.elements.size();) {
            if (a.elements[i].IsNull()) {
                size_t j = i;
                while (j < a.elements.size() && a.elements[j].IsNull())
                    ++j;
                NullRun(static_cast<int64_t>(j - i));
                i = j;
            } else {
                ValueRecord(a.elements[i], depth);
                ++i;
            }
        }
    }

    void WriteNode(int node, int depth) {
        // Counts nesting in place only, where each level is a recursive call. Depth 64 is still
        // written and 65 is refused, which also stops endless descent.
        if (depth > 64) throw EncodeError("value types nested too deeply");
        if (written_[node]) return;
        written_[node] = true;
        int32_t id = IdFor(node);
        const auto& n = g_.nodes[static_cast<size_t>(node)];
        if (auto* c = std::get_if<NrbfClass>(&n))
            WriteClass(*c, id, depth);
        else
            WriteArray(std::get<NrbfArray>(n), id, depth);
    }
};

}  // namespace

// out is assigned only after encoding has succeeded, so on an EncodeError it keeps its former
// content. error may be null if the caller does not want the text.
bool NrbfWriter::Write(const NrbfGraph& graph, std::vector<uint8_t>& out, std::string* error) {
    try {
        out = Encoder(graph).Run();
        return true;
    } catch (const EncodeError& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace engine
