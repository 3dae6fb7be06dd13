/*
 * Turns the bytes of an MS-NRBF stream into an NrbfGraph in one forward pass, then patches the
 * references. Decoder::Run checks the header and pulls top-level records through ReadRecord, which
 * dispatches on the record byte and recurses by way of ReadClass and ReadArray for nested values.
 * Objects, strings, libraries and class metadata are remembered by id as they appear, and later
 * records look them up. Reference values stay bare ids until the end record has been seen, because
 * they may point forward. Failures unwind as exceptions, which NrbfReader::Read turns into an
 * error text.
 */
#include "engine/serial/NrbfReader.h"

#include <unordered_map>

#include "engine/serial/detail/ByteCursor.h"

namespace engine {

namespace {

using detail::ByteCursor;
using detail::NrbfDecodeError;

// The layout of a class as its first record declares it, kept so that a later ClassWithId record
// can reuse it by id. memberNames and memberTypes have equal length and run in the order of the
// values.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
    bool typed = false;  // false for the record kinds that carry no member types
};

// A value slot that may stand for several nulls in a row (inside arrays only).
struct Slot {
    NrbfValue value;
    // 0 means that value itself is the content. Above 0, that many nulls are to be stored and
    // value is ignored. A single null in an array comes back as 1, a null class member as 0.
    int64_t nullRun = 0;
};

// Holds the state of one decode; Run moves the graph out, so an instance serves for one call. Code
// that follows a Fail call relies on it not returning.
class Decoder {
  public:
    Decoder(std::span<const uint8_t> bytes, const NrbfReadLimits& limits)
        : in_(bytes), elementBudget_(limits.maxElements), maxDepth_(limits.maxDepth) {}

    NrbfGraph Run() {
        if (static_cast<NrbfRecordType>(in_.U8()) != NrbfRecordType::SerializedStreamHeader)
            in_.Fail("not an MS-NRBF stream (no stream header)");
        int32_t rootId = in_.I32();
        in_.I32();  // header id
        int32_t major = in_.I32();
        int32_t minor = in_.I32();
        if (major != 1 || minor != 0) in_.Fail("unsupported format version");

        for (;;) {
            if (in_.remaining() == 0) in_.Fail("stream ends without its end record");
            Slot s = ReadRecord(0, /*inArray=*/false, /*atTop=*/true);
            // Set by ReadRecord on MessageEnd, the only normal way out. Bytes behind that record
            // are not looked at.
            if (ended_) break;
            (void)s;  // top-level records register themselves by id
        }
        ResolveReferences();
        graph_.root = Resolve(rootId);
        return std::move(graph_);
    }

  private:
    ByteCursor in_;
    NrbfGraph graph_;
    // What is left of maxElements. It is shared by the whole stream, so many small arrays are
    // bounded just like one large one.
    size_t elementBudget_;
    int maxDepth_;
    bool ended_ = false;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record first carried the metadata; classes have no ids
    // of their own.
    std::unordered_map<int32_t, ClassMeta> metas_;
    std::unordered_map<int32_t, int> nodeIds_;
    std::unordered_map<int32_t, std::string> stringIds_;

    // Nodes and strings share one id space, so both tables are checked. If a repeated id were let
    // through, references to the first object would end up at the second.
    void Register(int32_t id, int node) {
        if (nodeIds_.count(id) || stringIds_.count(id))
            in_.Fail("object id " + std::to_string(id) + " used twice");
        nodeIds_[id] = node;
    }
    void RegisterString(int32_t id, const std::string& s) {
        if (nodeIds_.count(id) || stringIds_.count(id))
            in_.Fail("object id " + std::to_string(id) + " used twice");
        stringIds_[id] = s;
    }

    NrbfValue Resolve(int32_t id) {
        if (auto n = nodeIds_.find(id); n != nodeIds_.end()) return NrbfValue::Node(n->second);
        if (auto s = stringIds_.find(id); s != stringIds_.end()) return NrbfValue::String(s->second);
        throw NrbfDecodeError(
            "reference to object " + std::to_string(id) + ", which the stream never defines", in_.offset());
    }

    // Replaces the Reference values that ReadRecord left in class members and array elements.
    // Nodes are joined by index rather than contained in one another, so a flat walk reaches them
    // all and cycles need no special care.
    void ResolveReferences() {
        auto fix = [this](std::vector<NrbfValue>& values) {
            for (auto& v : values)
                if (v.kind() == NrbfValue::Kind::Reference) v = Resolve(v.referenceId());
        };
        for (auto& node : graph_.nodes) {
            if (auto* c = std::get_if<NrbfClass>(&node)) fix(c->values);
            if (auto* a = std::get_if<NrbfArray>(&node)) fix(a->elements);
        }
    }

    // Charges n elements against the budget. The comparison comes first so that the unsigned
    // subtraction cannot wrap: with 100 left, an array of 60 leaves 40, and a further one of 50
    // fails.
    void SpendElements(int64_t n) {
        if (n < 0 || static_cast<uint64_t>(n) > elementBudget_) in_.Fail("more array elements than allowed");
        elementBudget_ -= static_cast<size_t>(n);
    }

    int32_t Count(const char* what) {
        int32_t n = in_.I32();
        if (n < 0) in_.Fail(std::string("negative ") + what);
        return n;
    }

    // Checks the raw byte before casting it. Passing false also refuses String and Null, which are
    // known codes but have no inline value for ReadPrimitive to read.
    NrbfPrimitive PrimitiveCode(bool allowStringAndNull) {
        uint8_t code = in_.U8();
        if (!NrbfIsKnownPrimitive(code)) in_.Fail("unknown primitive type " + std::to_string(code));
        auto p = static_cast<NrbfPrimitive>(code);
        if (!allowStringAndNull && (p == NrbfPrimitive::String || p == NrbfPrimitive::Null))
            in_.Fail("primitive type String or Null where a value type is required");
        return p;
    }

    NrbfValue ReadPrimitive(NrbfPrimitive p) {
        switch (p) {
            case NrbfPrimitive::Boolean: {
                uint8_t b = in_.U8();
                return NrbfValue::Bool(b != 0);
            }
            case NrbfPrimitive::Byte:
            case NrbfPrimitive::UInt16:
            case NrbfPrimitive::UInt32:
            case NrbfPrimitive::UInt64:
                return NrbfValue::Unsigned(p, in_.Unsigned(NrbfPrimitiveSize(p)));
            case NrbfPrimitive::SByte:
                return NrbfValue::Signed(p, static_cast<int8_t>(in_.U8()));
            case NrbfPrimitive::Int16:
                // The narrow cast restores the sign: bytes FF FF arrive as 65535 and become -1.
                return NrbfValue::Signed(p, static_cast<int16_t>(in_.Unsigned(2)));
            case NrbfPrimitive::Int32:
                return NrbfValue::Int32(in_.I32());
            case NrbfPrimitive::Int64:
            case NrbfPrimitive::TimeSpan:
            case NrbfPrimitive::DateTime:
                return NrbfValue::Signed(p, static_cast<int64_t>(in_.Unsigned(8)));
            case NrbfPrimitive::Single:
                return NrbfValue::Float(in_.F32());
            case NrbfPrimitive::Double:
                return NrbfValue::Double(in_.F64());
            case NrbfPrimitive::Char:
                return NrbfValue::Unsigned(p, in_.Utf8Char());
            case NrbfPrimitive::Decimal:
                return NrbfValue::Decimal(in_.LengthPrefixedString());
            case NrbfPrimitive::Null:
            case NrbfPrimitive::String:
                break;
        }
        in_.Fail("primitive type without an inline value");
    }

    std::string Library(int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            in_.Fail("library " + std::to_string(id) + " is used before it is declared");
        return it->second;
    }

    // The kind decides how much is consumed: one byte for primitives, a name for a system class, a
    // name and library id for a class, nothing for the rest. The library must already be declared.
    NrbfMemberType AdditionalInfo(NrbfBinaryType binary) {
        NrbfMemberType t;
        t.binary = binary;
        switch (binary) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                t.primitive = PrimitiveCode(false);
                break;
            case NrbfBinaryType::SystemClass:
                t.className = in_.LengthPrefixedString();
                break;
            case NrbfBinaryType::Class:
                t.className = in_.LengthPrefixedString();
                t.library = Library(in_.I32());
                break;
            default:
                break;
        }
        return t;
    }

    NrbfBinaryType BinaryTypeCode() {
        uint8_t code = in_.U8();
        if (code > 7) in_.Fail("unknown member type kind " + std::to_string(code));
        return static_cast<NrbfBinaryType>(code);
    }

    // ClassInfo (id, name, member names) and, for the typed kinds, MemberTypeInfo.
    int32_t ReadClassMeta(ClassMeta& meta, bool typed) {
        int32_t id = in_.I32();
        meta.name = in_.LengthPrefixedString();
        int32_t count = Count("member count");
        // Every member name takes at least one byte, so a count beyond the stream is damage.
        in_.Need(static_cast<size_t>(count));
        meta.memberNames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            meta.memberNames.push_back(in_.LengthPrefixedString());
        meta.typed = typed;
        if (typed) {
            in_.Need(static_cast<size_t>(count));
            std::vector<NrbfBinaryType> kinds;
            kinds.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                kinds.push_back(BinaryTypeCode());
            // The stream lists the kinds of all members first and their details afterwards, so
            // this has to be a second loop.
            for (auto k : kinds)
                meta.memberTypes.push_back(AdditionalInfo(k));
        } else {
            // Without declared types each member counts as Object, which makes ReadClass read it
            // as a full record.
            meta.memberTypes.assign(static_cast<size_t>(count), NrbfMemberType::Object());
        }
        return id;
    }

    NrbfValue ReadClass(NrbfRecordType kind, int depth) {
        ClassMeta meta;
        int32_t id = 0;
        switch (kind) {
            case NrbfRecordType::ClassWithId: {
                id = in_.I32();
                int32_t metaId = in_.I32();
                auto it = metas_.find(metaId);
                if (it == metas_.end())
                    in_.Fail("class record refers to unknown class " + std::to_string(metaId));
                meta = it->second;
                break;
            }
            case NrbfRecordType::SystemClassWithMembers:
                id = ReadClassMeta(meta, false);
                break;
            case NrbfRecordType::ClassWithMembers:
                id = ReadClassMeta(meta, false);
                meta.library = Library(in_.I32());
                break;
            case NrbfRecordType::SystemClassWithMembersAndTypes:
                id = ReadClassMeta(meta, true);
                break;
            case NrbfRecordType::ClassWithMembersAndTypes:
                id = ReadClassMeta(meta, true);
                meta.library = Library(in_.I32());
                break;
            default:
                in_.Fail("not a class record");
        }
        // Stored before the members are read, so a member of the same class nested in place can
        // already refer to this id.
        if (kind != NrbfRecordType::ClassWithId) {
            if (metas_.count(id)) in_.Fail("class metadata id " + std::to_string(id) + " used twice");
            metas_[id] = meta;
        }

        NrbfClass c;
        c.name = meta.name;
        c.library = meta.library;
        c.memberNames = meta.memberNames;
        c.memberTypes = meta.memberTypes;
        // True for an object that stands in place inside another object or array. The writer uses
        // it to choose the same form again.
        c.inlineValue = depth > 0;
        // Takes the index with an empty node first, because nested objects add nodes of their own
        // while the members are read. The finished class is then stored by index, as a reference
        // held across those additions might no longer be valid.
        int index = graph_.Add(NrbfClass{});
        Register(id, index);

        std::vector<NrbfValue> values;
        values.reserve(meta.memberNames.size());
        for (const auto& type : meta.memberTypes) {
            if (meta.typed && type.binary == NrbfBinaryType::Primitive) {
                values.push_back(ReadPrimitive(type.primitive));
            } else {
                Slot s = ReadRecord(depth + 1, false, false);
                values.push_back(std::move(s.value));
            }
        }
        c.values = std::move(values);
        graph_.nodes[static_cast<size_t>(index)] = std::move(c);
        return NrbfValue::Node(index);
    }

    // Elements of a non-primitive array: records, where null runs fill several slots.
    void ReadElementRecords(std::vector<NrbfValue>& out, int64_t total, int depth) {
        while (static_cast<int64_t>(out.size()) < total) {
            Slot s = ReadRecord(depth + 1, true, false);
            // One record can fill several slots, so the loop counts slots, not records. With a
            // total of 5 and 2 slots filled, a run of 3 completes the array and a run of 4 fails.
            if (s.nullRun > 0) {
                if (s.nullRun > total - static_cast<int64_t>(out.size()))
                    in_.Fail("null run overflows its array");
                out.insert(out.end(), static_cast<size_t>(s.nullRun), NrbfValue::Null());
            } else {
                out.push_back(std::move(s.value));
            }
        }
    }

    // Elements stand back to back without record bytes, so none can be null. Ten Int32 elements
    // need 40 bytes to be left, ten Decimal elements at least 10.
    void ReadPrimitiveElements(std::vector<NrbfValue>& out, int64_t total, NrbfPrimitive p) {
        int size = NrbfPrimitiveSize(p);
        // Fixed-size elements must all fit in what is left; the others take at least a byte each.
        in_.Need(static_cast<size_t>(total) * static_cast<size_t>(size > 0 ? size : 1));
        out.reserve(static_cast<size_t>(total));
        for (int64_t i = 0; i < total; ++i)
            out.push_back(ReadPrimitive(p));
    }

    NrbfValue ReadArray(NrbfRecordType kind, int depth) {
        NrbfArray a;
        int32_t id = in_.I32();
        int64_t total = 0;
        if (kind == NrbfRecordType::BinaryArray) {
            uint8_t shape = in_.U8();
            if (shape > 5) in_.Fail("unknown array shape " + std::to_string(shape));
            int32_t rank = Count("array rank");
            if (rank < 1 || rank > 32) in_.Fail("array rank out of range");
            if ((shape == 0 || shape == 1 || shape == 3 || shape == 4) && rank != 1)
                in_.Fail("single or jagged array with more than one dimension");
            // The product of the lengths, so 3 by 4 gives 12 elements in one flat list. Comparing
            // after each factor keeps the product small: at the default limit of 262144,
            // multiplying by another 32-bit length cannot overflow 64 bits.
            total = 1;
            for (int32_t i = 0; i < rank; ++i) {
                int32_t length = Count("array length");
                a.lengths.push_back(length);
                total *= length;
                if (total > static_cast<int64_t>(elementBudget_))
                    in_.Fail("more array elements than allowed");
            }
            // Shapes 3 to 5 carry one lower bound per dimension. They must be consumed, or the
            // element type would be read from the wrong place.
            if (shape >= 3)
                for (int32_t i = 0; i < rank; ++i)
                    in_.I32();  // lower bounds: kept out of the model
            a.element = AdditionalInfo(BinaryTypeCode());
        } else {
            int32_t length = Count("array length");
            a.lengths.push_back(length);
            total = length;
            if (kind == NrbfRecordType::ArraySinglePrimitive)
                a.element = NrbfMemberType::Primitive(PrimitiveCode(false));
            else if (kind == NrbfRecordType::ArraySingleString)
                a.element = NrbfMemberType::String();
            else
                a.element = NrbfMemberType::Object();
        }
        // The loop above only compared against the budget; here either form of array is charged,
        // once, before its elements are read.
        SpendElements(total);

        int index = graph_.Add(NrbfArray{});
        Register(id, index);
        std::vector<NrbfValue> elements;
        if (a.element.binary == NrbfBinaryType::Primitive)
            ReadPrimitiveElements(elements, total, a.element.primitive);
        else
            ReadElementRecords(elements, total, depth);
        a.elements = std::move(elements);
        graph_.nodes[static_cast<size_t>(index)] = std::move(a);
        return NrbfValue::Node(index);
    }

    // Reads on until a record yields a value. depth grows with each class or array nested in
    // place, inArray permits null runs, and atTop permits the end record but forbids a bare
    // reference.
    Slot ReadRecord(int depth, bool inArray, bool atTop) {
        if (depth > maxDepth_) in_.Fail("objects nested too deeply");
        for (;;) {
            auto kind = static_cast<NrbfRecordType>(in_.U8());
            switch (kind) {
                case NrbfRecordType::BinaryLibrary: {
                    int32_t id = in_.I32();
                    std::string name = in_.LengthPrefixedString();
                    if (libraries_.count(id)) in_.Fail("library id " + std::to_string(id) + " used twice");
                    libraries_[id] = std::move(name);
                    continue;  // the value this position holds follows the library record
                }
                case NrbfRecordType::ClassWithId:
                case NrbfRecordType::SystemClassWithMembers:
                case NrbfRecordType::ClassWithMembers:
                case NrbfRecordType::SystemClassWithMembersAndTypes:
                case NrbfRecordType::ClassWithMembersAndTypes:
                    return {ReadClass(kind, atTop ? 0 : depth), 0};
                case NrbfRecordType::BinaryObjectString: {
                    int32_t id = in_.I32();
                    std::string s = in_.LengthPrefixedString();
                    // The string is returned in place and also registered, because references
                    // elsewhere may name its id.
                    RegisterString(id, s);
                    return {NrbfValue::String(std::move(s)), 0};
                }
                case NrbfRecordType::BinaryArray:
                case NrbfRecordType::ArraySinglePrimitive:
                case NrbfRecordType::ArraySingleObject:
                case NrbfRecordType::ArraySingleString:
                    return {ReadArray(kind, depth), 0};
                case NrbfRecordType::MemberPrimitiveTyped:
                    return {ReadPrimitive(PrimitiveCode(false)), 0};
                case NrbfRecordType::MemberReference:
                    if (atTop) in_.Fail("reference outside any object");
                    return {NrbfValue::Reference(in_.I32()), 0};
                case NrbfRecordType::ObjectNull:
                    return {NrbfValue::Null(), inArray ? 1 : 0};
                case NrbfRecordType::ObjectNullMultiple256:
                case NrbfRecordType::ObjectNullMultiple: {
                    if (!inArray) in_.Fail("null run outside an array");
                    int64_t n = kind == NrbfRecordType::ObjectNullMultiple256 ? in_.U8() : Count("null run");
                    // A count of 0 must not pass: ReadElementRecords would take a nullRun of 0 for
                    // an ordinary value and store one null.
                    if (n < 1) in_.Fail("empty null run");
                    return {NrbfValue::Null(), n};
                }
                case NrbfRecordType::MessageEnd:
                    if (!atTop) in_.Fail("stream ends inside an object");
                    ended_ = true;
                    return {};
                case NrbfRecordType::SerializedStreamHeader:
                    in_.Fail("second stream header");
                case NrbfRecordType::MethodCall:
                case NrbfRecordType::MethodReturn:
                    in_.Fail("remote method call records are not object data");
            }
            // Reached by bytes that match no case above, such as 18 to 20.
            in_.Fail("unknown record type " + std::to_string(static_cast<int>(kind)));
        }
    }
};

}  // namespace

// The graph is set only once Run has finished, so a failed decode leaves it empty, the result
// tests as false and error holds the text. A partly built graph goes away with the decoder.
NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes, const NrbfReadLimits& limits) {
    NrbfReadResult result;
    try {
        Decoder decoder(bytes, limits);
        result.graph = decoder.Run();
    } catch (const NrbfDecodeError& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        result.error = "stream asks for more memory than is available";
    }
    return result;
}

}  // namespace engine
