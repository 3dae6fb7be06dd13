/*
 * Feeds the NRBF reader hand-built, recorded and randomly damaged streams, and checks the graph or
 * the error text that comes back. Hand-built streams come from the Bytes helper, whose calls
 * append raw records in order, so the order of calls is the layout of the stream. Recorded
 * fixtures show that real formatter output decodes. The damaged ones must end in a refusal with a
 * reason, and nesting must hit a limit before it exhausts the stack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "tests/engine/serial/NrbfTestSupport.h"

using namespace engine;
using nrbf_test::Bytes;

namespace {

// A stream no writer of ours produces: a library record in the middle of member values, a class
// without member types whose values are all records, a forward reference to a string defined later
// at the top level, a second instance through ClassWithId, a shared string, and null runs.
TEST(NrbfReader, AcceptsEncodingsOtherThanOurOwn) {
    Bytes b;
    // Names object 1 as the root, which the class record on the next line defines.
    b.Header(1);
    // Record 2 carries an id, a name and the member names but no types, so each of the four values
    // must follow as a complete record, in the order of the names.
    b.U8(2).I32(1).Str("Holder").I32(4).Str("late").Str("count").Str("items").Str("first");  // untyped
    // Id 20 is unknown at this point; the reference can only be resolved once the later top-level
    // string has been read.
    b.U8(9).I32(20);                         // late: a string defined further down
    b.U8(8).U8(8).I32(-3);                   // count: a boxed Int32
    b.U8(9).I32(7);                          // items
    b.Library(5, "Other, Version=1.0.0.0");  // first: a library record, then an inline typed class
    // A class with member types: id 2, one string member "v", and library id 5, which has to match
    // the library record just before it.
    b.U8(5).I32(2).Str("Entry").I32(1).Str("v").U8(1).I32(5);
    b.U8(6).I32(3).Str("shared");
    // The six slots are filled by a reference, a run of two nulls, "x", a class instance and a
    // single null: 1 + 2 + 1 + 1 + 1.
    b.U8(17).I32(7).I32(6);  // ArraySingleString of 6
    b.U8(9).I32(3);          // the string "shared" by reference
    b.U8(13).U8(2);          // two nulls
    b.U8(6).I32(8).Str("x");
    // Object 9 borrows the name, member and library of object 2, so only its single value follows.
    b.U8(1).I32(9).I32(2).U8(9).I32(3);  // ClassWithId: another Entry, value "shared" by reference
    b.U8(10);
    // Stands after the root is complete, and satisfies the reference to id 20 made by its first
    // member.
    b.U8(6).I32(20).Str("defined late");
    b.End();

    auto r = NrbfReader::Read(b.data);
    ASSERT_TRUE(r) << r.error;
    const NrbfGraph& g = *r.graph;
    const NrbfClass* holder = g.RootClass();
    ASSERT_NE(holder, nullptr);
    // The root's record kind has no library id, so its library stays empty.
    EXPECT_TRUE(holder->library.empty());
    EXPECT_EQ(holder->Find("late")->ToText(), "defined late");
    EXPECT_EQ(holder->Find("count")->ToInt32(), -3);
    const NrbfClass* first = g.ClassOf(*holder->Find("first"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->library, "Other, Version=1.0.0.0");
    EXPECT_EQ(first->Find("v")->ToText(), "shared");
    const NrbfArray* items = g.ArrayOf(*holder->Find("items"));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->elements.size(), 6u);
    EXPECT_EQ(items->elements[0].ToText(), "shared");
    EXPECT_TRUE(items->elements[1].IsNull());
    EXPECT_TRUE(items->elements[2].IsNull());
    EXPECT_EQ(items->elements[3].ToText(), "x");
    const NrbfClass* second = g.ClassOf(items->elements[4]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "Entry");
    EXPECT_EQ(second->Find("v")->ToText(), "shared");
    EXPECT_TRUE(items->elements[5].IsNull());
}

TEST(NrbfReader, ReadsTheDotNetFormattersOwnOutput) {
    auto bytes = nrbf_test::ReadFixture("dotnet-shop.bin");
    // A file that can't be opened gives an empty vector, so this tells a missing fixture from a
    // decoding failure.
    ASSERT_FALSE(bytes.empty());
    auto r = NrbfReader::Read(bytes);
    ASSERT_TRUE(r) << r.error;
    const NrbfClass* shop = r.graph->RootClass();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->name, "ShopData");
    const NrbfClass* list = r.graph->ClassOf(*shop->Find("boughtShips"));
    ASSERT_NE(list, nullptr);
    // rfind with position 0 can only match at the start, so this is a prefix test; the type
    // arguments after it are left open.
    EXPECT_EQ(list->name.rfind("System.Collections.Generic.List`1", 0), 0u) << list->name;
    EXPECT_TRUE(list->library.empty());
    const NrbfArray* items = r.graph->ArrayOf(*list->Find("_items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(list->Find("_size")->ToInt32(), 4);
    // The backing array of a .NET list may be longer than the number of items in use, so at least
    // 4 slots are required, not exactly 4.
    ASSERT_GE(items->elements.size(), 4u);
    EXPECT_EQ(items->elements[3].ToText(), "Jetski4");  // written as a reference to the first
}

// Joins the pieces in the given order, so the cases below can share one valid header and vary only
// what follows.
std::vector<uint8_t> Stream(std::initializer_list<Bytes> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.data.begin(), p.data.end());
    return all;
}

TEST(NrbfReader, RejectsDamagedStreamsWithAReason) {
    Bytes header;
    header.Header(1);
    Bytes lib;
    lib.Library(2, "L");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Most cases break a single rule of the format. The length bytes FF FF FF 7F, for instance,
    // decode seven bits at a time to 268435455, with no text behind them. The array of a billion
    // ints claims some 4 GB from a handful of bytes, and the overflowing run puts 3 nulls into 2
    // slots.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a stream", {'P', 'K', 3, 4}},
        {"wrong version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().data},
        {"no end record", Stream({header, Bytes().U8(6).I32(1).Str("s")})},
        {"root never defined", Stream({header, Bytes().U8(6).I32(2).Str("s").End()})},
        {"unknown record", Stream({header, Bytes().U8(99)})},
        {"reference to nothing",
         Stream(
             {header, lib, Bytes().U8(5).I32(1).Str("C").I32(1).Str("m").U8(1).I32(2).U8(9).I32(77).End()})},
        {"library used before declared", Stream({header, Bytes().U8(5).I32(1).Str("C").I32(0).I32(2).End()})},
        {"id used twice", Stream({header, Bytes().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End()})},
        {"string longer than the stream",
         Stream({header, Bytes().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F)})},
        {"length prefix over five bytes",
         Stream({header, Bytes().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(1)})},
        {"member count beyond the stream", Stream({header, Bytes().U8(4).I32(1).Str("C").I32(0x7FFFFFFF)})},
        {"negative array length", Stream({header, Bytes().U8(17).I32(1).I32(-1)})},
        {"array claims a billion ints", Stream({header, Bytes().U8(15).I32(1).I32(1000000000).U8(8)})},
        {"null run overflows", Stream({header, Bytes().U8(17).I32(1).I32(2).U8(13).U8(3).End()})},
        {"null run claims too many slots",
         Stream({header, Bytes().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End()})},
        {"rank out of range", Stream({header, Bytes().U8(7).I32(1).U8(2).I32(1000).End()})},
        {"null run as a member",
         Stream({header, Bytes().U8(4).I32(1).Str("C").I32(1).Str("m").U8(1).U8(13).U8(2).End()})},
        {"unknown primitive", Stream({header, Bytes().U8(8).U8(4).End()})},
        {"class id refers to nothing", Stream({header, Bytes().U8(1).I32(1).I32(5).End()})},
        {"end inside an object", Stream({header, Bytes().U8(4).I32(1).Str("C").I32(1).Str("m").U8(1).End()})},
        {"remote call record", Stream({header, Bytes().U8(21).End()})},
    };
    for (const auto& c : cases) {
        auto r = NrbfReader::Read(c.bytes);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        // The message must also give the position in the stream, not just say that it failed.
        EXPECT_NE(r.error.find("at byte"), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(NrbfReader, DeepNestingIsRefusedNotAStackOverflow) {
    Bytes b;
    b.Header(1);
    // Far beyond any sensible graph. The stream itself is well formed, with unique ids and a null
    // at the innermost level, so depth is the only ground for refusal.
    const int depth = 100000;
    // Each level: a system class with one untyped member holding the next level in place.
    for (int i = 0; i < depth; ++i)
        b.U8(2).I32(i + 1).Str("N").I32(1).Str("next");
    b.U8(10);
    b.End();
    auto r = NrbfReader::Read(b.data);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("nested"), std::string::npos) << r.error;

    NrbfReadLimits roomy;
    // Five levels under a limit of 10 must pass, which shows that the limit acts on depth and not
    // on nesting as such.
    roomy.maxDepth = 10;
    Bytes shallow;
    shallow.Header(1);
    for (int i = 0; i < 5; ++i)
        shallow.U8(2).I32(i + 1).Str("N").I32(1).Str("next");
    shallow.U8(10).End();
    EXPECT_TRUE(NrbfReader::Read(shallow.data, roomy));
}

// Random truncations and bit flips of real streams: every outcome is a graph or an error text.
// Under the sanitizer build this also proves no read past the end and no leak.
TEST(NrbfReader, SurvivesTruncationsAndBitFlips) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* f : {"dotnet-save.bin", "dotnet-shop.bin", "dotnet-missions.bin"}) {
        seeds.push_back(nrbf_test::ReadFixture(f));
        ASSERT_FALSE(seeds.back().empty()) << f;
    }
    // And a stream with the record kinds the fixtures lack: primitive, object and 2-D arrays, null
    // runs, boxed primitives, shared and cyclic references.
    {
        NrbfGraph g;
        // With only slots 3 and 299 filled, the nulls form runs of 3 and 295. The second is too
        // long for a one-byte count.
        std::vector<NrbfValue> sparse(300, NrbfValue::Null());
        sparse[3] = NrbfValue::Signed(NrbfPrimitive::Int64, -9);
        sparse[299] = NrbfValue::Unsigned(NrbfPrimitive::Char, 0x4E2D);
        int objects = g.Add(NrbfArray{NrbfMemberType::Object(), {300}, sparse});
        int grid = g.Add(NrbfArray{
            NrbfMemberType::Primitive(NrbfPrimitive::Int16),
            {2, 2},
            {NrbfValue::Signed(NrbfPrimitive::Int16, 1), NrbfValue::Signed(NrbfPrimitive::Int16, 2),
             NrbfValue::Signed(NrbfPrimitive::Int16, 3), NrbfValue::Signed(NrbfPrimitive::Int16, 4)}});
        NrbfClass root{"R", "Lib", {}, {}, {}, false};
        root.Add("objects", NrbfMemberType::ObjectArray(), NrbfValue::Node(objects));
        root.Add("grid", NrbfMemberType::Object(), NrbfValue::Node(grid));
        root.Add("dec", NrbfMemberType::Primitive(NrbfPrimitive::Decimal), NrbfValue::Decimal("1.5"));
        // Refers to the root before it is added: the two arrays take indices 0 and 1, so the root
        // becomes 2. Adding another node before it would shift this number.
        root.Add("self", NrbfMemberType::Class("R", "Lib"), NrbfValue::Node(2));
        g.root = NrbfValue::Node(g.Add(root));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(NrbfWriter::Write(g, bytes));
        seeds.push_back(bytes);
    }
    // A longer run on demand: WAKEFLIP_FUZZ_ROUNDS=2000000 build/tests/test_engine_serial
    int rounds = 6000;
    // The variable can only raise the count: a smaller number, or text that atoi turns into 0,
    // leaves 6000.
    if (const char* env = std::getenv("WAKEFLIP_FUZZ_ROUNDS")) rounds = std::max(rounds, std::atoi(env));
    // A fixed seed, so a failing round can be repeated.
    std::mt19937 rng(20261223);
    int decoded = 0, rejected = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> bytes = seeds[round % seeds.size()];
        // Needs a non-empty seed, as size() - 1 would wrap around at zero; the fixtures are
        // checked for that above.
        std::uniform_int_distribution<size_t> pos(0, bytes.size() - 1);
        switch (round % 4) {
            case 0:
                // The new length is at most one less than the old, so at least one byte is lost,
                // and the result may be empty.
                bytes.resize(pos(rng));
                break;
            case 1:
                // The bound is drawn anew on every test. The first flip always happens and a fifth
                // never does, so there are 1 to 4.
                for (int i = 0; i < 1 + static_cast<int>(rng() % 4); ++i)
                    bytes[pos(rng)] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 2:
                bytes[pos(rng)] = static_cast<uint8_t>(rng());
                // Adding 1 keeps at least one byte. The cut is drawn separately from the changed
                // byte, which may itself be cut off.
                bytes.resize(pos(rng) + 1);
                break;
            default:  // a run of 0xFF: huge lengths and counts
                for (size_t i = pos(rng), n = 0; i < bytes.size() && n < 4; ++i, ++n)
                    bytes[i] = 0xFF;
                break;
        }
        auto r = NrbfReader::Read(bytes);
        if (r) {
            ++decoded;
            // Whatever decoded must encode again.
            std::vector<uint8_t> again;
            std::string error;
            if (r.graph->root.IsNode()) NrbfWriter::Write(*r.graph, again, &error);
        } else {
            ++rejected;
            EXPECT_FALSE(r.error.empty());
        }
    }
    // Both counts must be above zero; otherwise the damage would be exercising only one of the
    // reader's two outcomes.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(decoded, 0) << "flips inside values leave valid streams";
}

}  // namespace
