/*
 * Builds object graphs in memory, writes them to NRBF bytes, reads those back and compares the
 * result with what went in. Nodes are added to a graph one by one, and values refer to them by the
 * index that Add returns, which is how sharing and cycles are expressed. Further tests cover
 * graphs that the writer must refuse and the conversions of single values, which give either an
 * exact result or nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "tests/engine/serial/NrbfTestSupport.h"

using namespace engine;

namespace {

constexpr const char* kLib = "Wakeflip, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed read
// it returns an empty graph, so the caller's check of the root class ends the test.
NrbfGraph Reread(const NrbfGraph& g) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(NrbfWriter::Write(g, bytes, &error)) << error;
    auto r = NrbfReader::Read(bytes);
    EXPECT_TRUE(r) << r.error;
    return r ? *r.graph : NrbfGraph{};
}

TEST(NrbfRoundTrip, EveryPrimitiveKeepsItsTypeAndValue) {
    struct Case {
        const char* member;
        NrbfPrimitive type;
        NrbfValue value;
    };
    // Picks values that show up lost width or sign: the lowest Int16 and Int32, the highest UInt16
    // and UInt64, and a UInt32 too large for a signed 32-bit number. The TimeSpan is in ticks of
    // 100 ns, so 36000000000 is one hour.
    const Case cases[] = {
        {"b", NrbfPrimitive::Boolean, NrbfValue::Bool(true)},
        {"u8", NrbfPrimitive::Byte, NrbfValue::Unsigned(NrbfPrimitive::Byte, 250)},
        {"ch", NrbfPrimitive::Char,
         NrbfValue::Unsigned(NrbfPrimitive::Char, 0x6C34)},  // 水: three UTF-8 bytes
        {"dec", NrbfPrimitive::Decimal, NrbfValue::Decimal("-12.50")},
        {"d", NrbfPrimitive::Double, NrbfValue::Double(-0.1)},
        {"i16", NrbfPrimitive::Int16, NrbfValue::Signed(NrbfPrimitive::Int16, -32768)},
        {"i32", NrbfPrimitive::Int32, NrbfValue::Int32(std::numeric_limits<int32_t>::min())},
        {"i64", NrbfPrimitive::Int64, NrbfValue::Signed(NrbfPrimitive::Int64, -(int64_t{1} << 62))},
        {"i8", NrbfPrimitive::SByte, NrbfValue::Signed(NrbfPrimitive::SByte, -5)},
        {"f", NrbfPrimitive::Single, NrbfValue::Float(3300.25f)},
        {"ts", NrbfPrimitive::TimeSpan, NrbfValue::Signed(NrbfPrimitive::TimeSpan, 36000000000)},
        {"dt", NrbfPrimitive::DateTime, NrbfValue::Signed(NrbfPrimitive::DateTime, 0x48D8AF1F2A5F8000)},
        {"u16", NrbfPrimitive::UInt16, NrbfValue::Unsigned(NrbfPrimitive::UInt16, 65535)},
        {"u32", NrbfPrimitive::UInt32, NrbfValue::Unsigned(NrbfPrimitive::UInt32, 4000000000u)},
        {"u64", NrbfPrimitive::UInt64, NrbfValue::Unsigned(NrbfPrimitive::UInt64, ~uint64_t{0})},
    };
    NrbfGraph g;
    // Add fills the three empty lists in step, so one index reaches a member's name, type and
    // value.
    NrbfClass c{"Everything", kLib, {}, {}, {}, false};
    for (const auto& k : cases)
        c.Add(k.member, NrbfMemberType::Primitive(k.type), k.value);
    // The same values boxed in object members take the MemberPrimitiveTyped path.
    for (const auto& k : cases)
        c.Add(std::string("boxed_") + k.member, NrbfMemberType::Object(), k.value);
    g.root = NrbfValue::Node(g.Add(c));

    NrbfGraph back = Reread(g);
    const NrbfClass* r = back.RootClass();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "Everything");
    EXPECT_EQ(r->library, kLib);
    // The boxed copies follow the 15 plain members, so case i is found at i and again at i + 15.
    ASSERT_EQ(r->values.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r->memberNames[i], cases[i].member);
        EXPECT_EQ(r->memberTypes[i], NrbfMemberType::Primitive(cases[i].type)) << cases[i].member;
        EXPECT_EQ(r->values[i], cases[i].value) << cases[i].member;
        EXPECT_EQ(r->values[i + std::size(cases)], cases[i].value) << "boxed " << cases[i].member;
    }
}

TEST(NrbfRoundTrip, StringsNullsArraysSharedObjectsAndCycles) {
    NrbfGraph g;
    // Mixes a run of two nulls, a single null at the end and an empty string, which must come back
    // as a string and not as null.
    int names = g.Add(NrbfArray{NrbfMemberType::String(),
                                {6},
                                {NrbfValue::String("Jetski4"), NrbfValue::Null(), NrbfValue::Null(),
                                 NrbfValue::String(""), NrbfValue::String("快艇"), NrbfValue::Null()}});
    std::vector<NrbfValue> many(300, NrbfValue::Null());  // long null runs take the 32-bit form
    // Leaves 299 nulls ahead of the only value, more than a one-byte count can hold.
    many[299] = NrbfValue::String("last");
    int wide = g.Add(NrbfArray{NrbfMemberType::Object(), {300}, many});
    int ints = g.Add(NrbfArray{NrbfMemberType::Primitive(NrbfPrimitive::Int32),
                               {3},
                               {NrbfValue::Int32(1), NrbfValue::Int32(-2), NrbfValue::Int32(3)}});
    // Elements lie in one flat list, so a 2 by 2 array has four of them and the last is at index
    // 3.
    int grid = g.Add(
        NrbfArray{NrbfMemberType::Primitive(NrbfPrimitive::Double),
                  {2, 2},
                  {NrbfValue::Double(1), NrbfValue::Double(2), NrbfValue::Double(3), NrbfValue::Double(4)}});
    // The last field marks the class as an enum, whose number sits in a single member called
    // value__.
    NrbfClass enumValue{"Kind", kLib, {}, {}, {}, true};
    enumValue.Add("value__", NrbfMemberType::Primitive(NrbfPrimitive::Int32), NrbfValue::Int32(7));
    int kind = g.Add(enumValue);
    NrbfClass child{"Child", kLib, {}, {}, {}, false};
    child.Add("kind", NrbfMemberType::Class("Kind", kLib), NrbfValue::Node(kind));
    // Children are added before the objects that hold them, because a reference needs the index
    // that Add returns.
    int childIndex = g.Add(child);
    int children =
        g.Add(NrbfArray{NrbfMemberType::Class("Child", kLib),
                        {3},
                        {NrbfValue::Node(childIndex), NrbfValue::Null(), NrbfValue::Node(childIndex)}});
    NrbfClass root{"Root", kLib, {}, {}, {}, false};
    // The explicit length of 3 keeps the zero byte; built from the literal alone, the string would
    // end after "a".
    root.Add("name", NrbfMemberType::String(), NrbfValue::String(std::string("a\0b", 3)));
    root.Add("none", NrbfMemberType::String(), NrbfValue::Null());
    root.Add("names", NrbfMemberType::StringArray(), NrbfValue::Node(names));
    root.Add("wide", NrbfMemberType::ObjectArray(), NrbfValue::Node(wide));
    root.Add("ints", NrbfMemberType::PrimitiveArray(NrbfPrimitive::Int32), NrbfValue::Node(ints));
    root.Add("grid", NrbfMemberType::Class("System.Double[,]", kLib), NrbfValue::Node(grid));
    root.Add("children", NrbfMemberType::Class("Child[]", kLib), NrbfValue::Node(children));
    // Node 0 is only a placeholder, since the root's own index isn't known until it has been
    // added. It has to be the last member, because the patch below goes through values.back().
    root.Add("self", NrbfMemberType::Class("Root", kLib), NrbfValue::Node(0));
    int rootIndex = g.Add(root);
    // Patches the node stored in the graph; changing the local root at this point would have no
    // effect on it.
    std::get<NrbfClass>(g.nodes[rootIndex]).values.back() = NrbfValue::Node(rootIndex);
    g.root = NrbfValue::Node(rootIndex);

    NrbfGraph back = Reread(g);
    const NrbfClass* r = back.RootClass();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Find("name")->text(), std::string("a\0b", 3));
    EXPECT_TRUE(r->Find("none")->IsNull());
    const NrbfArray* n = back.ArrayOf(*r->Find("names"));
    ASSERT_NE(n, nullptr);
    // This array holds only strings and nulls, so its elements can be compared directly.
    // References can't be compared like this between the two graphs unless both number their nodes
    // alike.
    EXPECT_EQ(n->elements, std::get<NrbfArray>(g.nodes[names]).elements);
    const NrbfArray* w = back.ArrayOf(*r->Find("wide"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->elements, many);
    EXPECT_EQ(back.ArrayOf(*r->Find("ints"))->elements, std::get<NrbfArray>(g.nodes[ints]).elements);
    const NrbfArray* gr = back.ArrayOf(*r->Find("grid"));
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->lengths, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(gr->elements[3], NrbfValue::Double(4));

    const NrbfArray* cs = back.ArrayOf(*r->Find("children"));
    ASSERT_NE(cs, nullptr);
    ASSERT_EQ(cs->elements.size(), 3u);
    EXPECT_TRUE(cs->elements[1].IsNull());
    // Two references are equal when they lead to the same node, so a child written out twice would
    // show up here.
    EXPECT_EQ(cs->elements[0], cs->elements[2]) << "one shared object, not two copies";
    const NrbfClass* c0 = back.ClassOf(cs->elements[0]);
    ASSERT_NE(c0, nullptr);
    const NrbfClass* k = back.ClassOf(*c0->Find("kind"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Find("value__")->ToInt32(), 7);
    EXPECT_EQ(*r->Find("self"), back.root) << "a cycle back to the root";
}

TEST(NrbfRoundTrip, WriterRefusesGraphsItCannotEncodeFaithfully) {
    // Refusal means three things at once: a false result, a reason, and no bytes left in the
    // output. Taking the graph by value leaves the caller's copy alone.
    auto refused = [](NrbfGraph g) {
        std::vector<uint8_t> out;
        std::string error;
        bool ok = NrbfWriter::Write(g, out, &error);
        return !ok && !error.empty() && out.empty();
    };
    NrbfGraph noRoot;
    EXPECT_TRUE(refused(noRoot));

    NrbfGraph mismatch;
    NrbfClass c{"C", kLib, {}, {}, {}, false};
    // The text looks like a number, but the writer must not convert it to suit the declared type.
    c.Add("x", NrbfMemberType::Primitive(NrbfPrimitive::Int32), NrbfValue::String("7"));
    mismatch.root = NrbfValue::Node(mismatch.Add(c));
    EXPECT_TRUE(refused(mismatch));

    NrbfGraph dangling;
    NrbfClass d{"D", kLib, {}, {}, {}, false};
    // Index 42 points past the end of a graph with a single node.
    d.Add("x", NrbfMemberType::Object(), NrbfValue::Node(42));
    dangling.root = NrbfValue::Node(dangling.Add(d));
    EXPECT_TRUE(refused(dangling));

    NrbfGraph shortArray;
    // The lengths promise two elements, but only one is given.
    shortArray.root =
        NrbfValue::Node(shortArray.Add(NrbfArray{NrbfMemberType::String(), {2}, {NrbfValue::Null()}}));
    EXPECT_TRUE(refused(shortArray));
}

// Each conversion returns an optional: the same value in the new type, or nothing if it can't be
// held exactly.
TEST(NrbfValueConversions, WidenWithoutLosingInformation) {
    EXPECT_EQ(NrbfValue::Signed(NrbfPrimitive::Int16, -3).ToInt32(), -3);
    EXPECT_EQ(NrbfValue::Unsigned(NrbfPrimitive::Byte, 200).ToInt32(), 200);
    // 4000000000 is above the Int32 maximum of 2147483647, so the result is empty and not a
    // wrapped negative number.
    EXPECT_FALSE(NrbfValue::Unsigned(NrbfPrimitive::UInt32, 4000000000u).ToInt32());
    EXPECT_FALSE(NrbfValue::Signed(NrbfPrimitive::Int64, int64_t{1} << 40).ToInt32());
    EXPECT_EQ(NrbfValue::Float(2.5f).ToDouble(), 2.5);
    EXPECT_EQ(NrbfValue::Double(2.5).ToFloat(), 2.5f);
    // 2.5 has an exact form in both types, but 0.1 changes when rounded to float, so it is
    // refused.
    EXPECT_FALSE(NrbfValue::Double(0.1).ToFloat());
    // No conversion crosses kinds: text isn't parsed, a number isn't a truth value, and null isn't
    // empty text.
    EXPECT_FALSE(NrbfValue::String("5").ToInt32());
    EXPECT_FALSE(NrbfValue::Int32(1).ToBool());
    EXPECT_FALSE(NrbfValue::Null().ToText());
}

}  // namespace
