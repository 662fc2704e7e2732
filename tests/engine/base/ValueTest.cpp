/*
 * Pins down the boxed Value type and what is built on it: hash tables, lists, enumerations, events
 * and a registry that sets fields by name. Value comes first because the rest leans on it: table
 * keys compare as Values, and registry setters take one. Most checks are tables of cases run
 * through one loop, with expected names and texts written as .NET type names. The recurring rule
 * is exact type: a boxed int matches neither a long, a float nor an enumeration with the same
 * number.
 */
#include "engine/base/Event.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ValueTestTypes
{
// The numbers leave gaps, so 5 and 99 can serve as values without a name. Last is 4 | 8 = 12,
// which checks that an enumerator may be computed from an earlier one.
QB_ENUM(EFruit, int, Apple = 0, Pear = 1, Plum = 4, Last = Plum | 8)
QB_ENUM(EColour, int, Red = 0, Green = 1)

struct Holder
{
    // The one-byte underlying type is visible to EnumTest, which expects it to be reported as
    // System.Byte.
    QB_NESTED_ENUM(ESize, uint8_t, Small, Medium, Large)
};

// Needs no members: the tests use only its type name and its conversion to a base pointer.
class Thing : public Engine::RefObject
{
};
} // namespace ValueTestTypes

using namespace Engine;
using namespace ValueTestTypes;

TEST(ValueTest, KeepsTheExactTypeItWasMadeWith)
{
    struct Case
    {
        Value value;
        ValueKind kind;
        const char* typeName;
        const char* text;
    };
    // Some rows guard a particular step. 1 << 40 does not fit in 32 bits, so a narrowed long would
    // print wrongly. 10.0f / 3.0f prints seven significant digits, as a float does, not a
    // double's. 99 names no fruit, so its text falls back to the number. Arrays, lists, tables and
    // objects print their type name, not their contents.
    const Case cases[] = {
        {Value(), ValueKind::None, "", ""},
        {Value(true), ValueKind::Bool, "System.Boolean", "True"},
        {Value(false), ValueKind::Bool, "System.Boolean", "False"},
        {Value(uint8_t{7}), ValueKind::Byte, "System.Byte", "7"},
        {Value(int16_t{-3}), ValueKind::Short, "System.Int16", "-3"},
        {Value(42), ValueKind::Int, "System.Int32", "42"},
        {Value(42u), ValueKind::UInt, "System.UInt32", "42"},
        {Value(int64_t{1} << 40), ValueKind::Long, "System.Int64", "1099511627776"},
        {Value(2.5f), ValueKind::Float, "System.Single", "2.5"},
        {Value(10.0f / 3.0f), ValueKind::Float, "System.Single", "3.333333"},
        {Value(0.1), ValueKind::Double, "System.Double", "0.1"},
        {Value("text"), ValueKind::String, "System.String", "text"},
        {Value(StringUtf16("été")), ValueKind::StringUtf16, "QBTools.StringUtf16", "été"},
        {Value(Vector3(1, 2, 3)), ValueKind::Vector3, "Engine.Vector3", "(1.0, 2.0, 3.0)"},
        {Value(EFruit::Plum), ValueKind::Enum, "ValueTestTypes.EFruit", "Plum"},
        {Value(static_cast<EFruit>(99)), ValueKind::Enum, "ValueTestTypes.EFruit", "99"},
        {Value(Holder::ESize::Large), ValueKind::Enum, "ValueTestTypes.Holder.ESize", "Large"},
        {Value(IntArray{1, 2}), ValueKind::IntArray, "System.Int32[]", "System.Int32[]"},
        {Value(ArrayList()), ValueKind::List, "System.Collections.ArrayList", "System.Collections.ArrayList"},
        {Value(Hashtable()), ValueKind::Table, "System.Collections.Hashtable", "System.Collections.Hashtable"},
        {Value(Engine::New<Thing>()), ValueKind::Object, "ValueTestTypes.Thing", "ValueTestTypes.Thing"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(c.value.Kind(), c.kind);
        EXPECT_EQ(c.value.TypeName(), c.typeName);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST(ValueTest, EqualityFollowsTheRuntimesEquals)
{
    struct Case
    {
        Value a, b;
        bool equal;
    };
    // Named objects let one row box the same reference twice, while a temporary in the next row
    // gives a distinct object with equal contents.
    const Hashtable table;
    const ArrayList list;
    const StringUtf16 wrapper("a");
    // Two float rows need care in both equality and hashing. NaN equals NaN here, unlike with the
    // C++ operator, and 0.0f equals -0.0f although their bits differ, so a hash taken straight
    // from the bits would break the check below.
    const Case cases[] = {
        {Value(1), Value(1), true},
        {Value(1), Value(int64_t{1}), false}, // an int is not a long
        {Value(1.0f), Value(1.0), false},     // a float is not a double
        {Value(1), Value(1.0f), false},
        {Value(EFruit::Pear), Value(EColour::Green), false}, // same number, different enumerations
        {Value(EFruit::Pear), Value(EFruit::Pear), true},
        {Value(EFruit::Pear), Value(1), false},
        {Value(0.0f), Value(-0.0f), true},
        {Value(std::nanf("")), Value(std::nanf("")), true},
        {Value("a"), Value(std::string("a")), true},
        {Value("a"), Value(StringUtf16("a")), true}, // a wrapper and its text, in either order
        {Value(StringUtf16("a")), Value("a"), true},
        {Value(wrapper), Value(wrapper), true},           // the same wrapper
        {Value(wrapper), Value(StringUtf16("a")), false}, // another wrapper of the same text
        {Value(wrapper), Value("b"), false},
        {Value(table), Value(table), true},        // the same table
        {Value(table), Value(Hashtable()), false}, // another empty table
        {Value(list), Value(list), true},
        {Value(), Value(nullptr), true},
        {Value(Hashtable(nullptr)), Value(), true}, // a null table boxes to null
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal);
        // Only equal pairs must share a hash code, since a table could otherwise miss a key;
        // unequal values are free to collide.
        if (cases[i].equal)
        {
            EXPECT_EQ(cases[i].a.GetHashCode(), cases[i].b.GetHashCode());
        }
    }
    EXPECT_EQ(Value(1).GetHashCode(), 1);
    EXPECT_EQ(Value(-7).GetHashCode(), -7);
}

TEST(ValueTest, ListsAndTablesAreSharedByReference)
{
    Hashtable table;
    // Boxing a table keeps the reference, so a key set through the unboxed handle appears in the
    // original.
    Value boxed(table);
    boxed.As<Hashtable>().Set("k", 3);
    EXPECT_EQ(table.Get("k"), Value(3));

    ArrayList list{1, 2};
    Value copy = Value(list);
    copy.As<ArrayList>().Add(3);
    EXPECT_EQ(list.Count(), 3);
}

TEST(ValueTest, UnboxingToAnotherTypeThrowsAndTryGetAnswersFalse)
{
    const Value v(5);
    EXPECT_EQ(v.As<int>(), 5);
    EXPECT_THROW(v.As<float>(), InvalidCastException);
    // An int does not unbox to an enumeration, even one whose underlying type is int.
    EXPECT_THROW(v.As<EFruit>(), InvalidCastException);
    // The 9 is a marker: it must survive, because a failed TryGet leaves its output alone.
    float f = 9;
    EXPECT_FALSE(v.TryGet(f));
    EXPECT_EQ(f, 9);
    EXPECT_TRUE(Value(EFruit::Apple).Is<EFruit>());
    EXPECT_FALSE(Value(EColour::Red).Is<EFruit>());
    // Object pointers are looser than numbers: a Thing unboxes to a pointer to its base class, and
    // an empty Value gives a null pointer instead of throwing.
    EXPECT_EQ(Value(Engine::New<Thing>()).As<Ptr<RefObject>>().IsNull(), false);
    EXPECT_TRUE(Value().As<Ptr<Thing>>().IsNull());
}

TEST(ValueTest, FormatsNumbersWithAFormat)
{
    // Zeros in the format set a minimum width, F2 fixes two decimals, and D prints an
    // enumeration's number in place of its name.
    EXPECT_EQ(Value(7).ToString("00"), "07");
    EXPECT_EQ(Value(3).ToString("000"), "003");
    EXPECT_EQ(Value(1.5f).ToString("F2"), "1.50");
    EXPECT_EQ(Value(EFruit::Plum).ToString("D"), "4");
}

TEST(HashtableTest, KeepsInsertionOrderAndReplacesInPlace)
{
    Hashtable t;
    t.Set("b", 1);
    t.Set("a", 2);
    t.Set(3, "three");
    t.Set("b", 10); // keeps its position
    std::vector<std::string> order;
    for (const auto& [k, v] : t)
        order.push_back(k.ToString() + "=" + v.ToString());
    EXPECT_EQ(order, (std::vector<std::string>{"b=10", "a=2", "3=three"}));
    // Removing a key gives up its place, so setting it again puts it last: a, 3, b.
    t.Remove("b");
    t.Set("b", 1);
    EXPECT_EQ(t.Keys().back(), Value("b"));
    // Reading an absent key yields an empty Value, whereas Add refuses a key that is already there
    // and Set refuses a null one.
    EXPECT_EQ(t.Get("missing"), Value());
    EXPECT_THROW(t.Add("a", 0), ArgumentException);
    EXPECT_THROW(t.Set(Value(), 0), ArgumentNullException);
    EXPECT_FALSE(t.ContainsKey(Value(int64_t{3}))); // keys compare with their exact type
}

TEST(HashtableTest, LargeTablesFindEveryKeyThroughGrowthAndRemoval)
{
    // Past eight entries a table keeps a key index; removals take it back below.
    for (const bool reserved : {false, true})
    {
        Hashtable t;
        if (reserved) t.Data()->Reserve(40);
        // Odd numbers become int keys and even ones strings, so 0 is stored under "k0" and 1 under
        // 1. The removal and lookup loops must build keys the same way to find them.
        for (int i = 0; i < 40; ++i)
            t.Set(i % 2 ? Value(i) : Value("k" + std::to_string(i)), i);
        // Takes out the 14 multiples of three from 0 to 39 and leaves 26 entries, with holes
        // spread over the insertion order.
        for (int i = 0; i < 40; i += 3)
            t.Remove(i % 2 ? Value(i) : Value("k" + std::to_string(i)));
        for (int i = 0; i < 40; ++i)
        {
            const Value key = i % 2 ? Value(i) : Value("k" + std::to_string(i));
            EXPECT_EQ(t.ContainsKey(key), i % 3 != 0) << i << (reserved ? " reserved" : "");
            if (i % 3 != 0)
            {
                EXPECT_EQ(t.Get(key), Value(i));
            }
        }
        // Shrinks the table from the back, from 26 entries to 2, and looks up each survivor after
        // each removal. That crosses the size where the index is dropped, and a stale position
        // would show as a missing key.
        std::vector<Value> keys = t.Keys();
        while (t.Count() > 2)
        {
            t.Remove(keys.back());
            keys.pop_back();
            for (const Value& key : keys)
                ASSERT_TRUE(t.ContainsKey(key)) << key.ToString() << " at " << t.Count();
        }
        EXPECT_EQ(t.Keys(), keys);
    }
}

TEST(HashtableTest, ChangingATableWhileEnumeratingItThrows)
{
    Hashtable t{{"a", 1}, {"b", 2}};
    // The added key, "ax" for the first entry, is new, so the table grows under its own
    // enumeration.
    EXPECT_THROW(
        {
            for (const auto& entry : t)
                t.Set(Value(entry.first.ToString() + "x"), 0);
        },
        InvalidOperationException);
    ArrayList list{1, 2, 3};
    EXPECT_THROW(
        {
            for (const auto& v : list)
                if (v == Value(1))
                    list.RemoveAt(0);
        },
        InvalidOperationException);
    EXPECT_THROW(list.Get(5), ArgumentOutOfRangeException);
}

TEST(EnumTest, NamesAndParsesAsTheRuntime)
{
    EXPECT_EQ(EnumName(EFruit::Last), "Last");
    EXPECT_EQ(static_cast<int>(EFruit::Last), 12);
    // 5 equals Pear | Plum, yet it prints as a number: bits are not split into names.
    EXPECT_EQ(EnumName(static_cast<EFruit>(5)), "5");
    struct Case
    {
        const char* text;
        bool ignoreCase;
        bool ok;
        EFruit value;
    };
    // Spaces around a name are ignored, and a number is accepted even when no enumerator has it,
    // as with 77. Names joined by a comma are combined bit by bit: Apple, Plum gives 0 | 4 = 4,
    // which is Plum.
    const Case cases[] = {
        {"Pear", false, true, EFruit::Pear},  {"pear", false, false, EFruit::Apple},
        {"pear", true, true, EFruit::Pear},   {" Plum ", false, true, EFruit::Plum},
        {"4", false, true, EFruit::Plum},     {"77", false, true, static_cast<EFruit>(77)},
        {"Apple, Plum", false, true, EFruit::Plum}, {"", false, false, EFruit::Apple},
        {"Kiwi", false, false, EFruit::Apple},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EFruit out = EFruit::Apple;
        EXPECT_EQ(EnumTryParse(c.text, c.ignoreCase, out), c.ok);
        // The output is compared only after success; the fruit in a failing row is just a filler.
        if (c.ok)
        {
            EXPECT_EQ(out, c.value);
        }
    }
    EXPECT_EQ(EnumInfoOf<Holder::ESize>().underlying, "System.Byte");
}

TEST(EventTest, RemovesTheLastEqualHandlerAndInvokesOverASnapshot)
{
    struct Listener
    {
        std::vector<std::string>* log;
        Event<int>* event;
        void OnValue(int v)
        {
            log->push_back("listener " + std::to_string(v));
            // Removal works by equality: this freshly bound handler matches the registered one
            // because object and method are the same.
            event->Remove(Event<int>::Handler::Bind(this, &Listener::OnValue)); // removes itself mid-call
        }
    };
    std::vector<std::string> log;
    Event<int> event;
    Listener listener{&log, &event};
    // Kept in a named handler because a lambda is matched by identity; writing it out again would
    // make a different handler.
    const Event<int>::Handler lambda([&](int v) { log.push_back("lambda " + std::to_string(v)); });
    event += Event<int>::Handler::Bind(&listener, &Listener::OnValue);
    event += lambda;
    event.Invoke(1); // the snapshot still calls the lambda after the listener left
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"listener 1", "lambda 1", "lambda 2"}));

    // The lambda is now registered twice, and the subtraction takes away one of the two.
    event += lambda;
    event -= lambda; // the last equal one
    EXPECT_EQ(event.Count(), 1u);
    event -= Event<int>::Handler([](int) {}); // a different lambda removes nothing
    EXPECT_EQ(event.Count(), 1u);
    event = nullptr;
    EXPECT_TRUE(event.IsEmpty());
}

TEST(TypeRegistryTest, FindsTypesAndSetsFieldsByName)
{
    struct Row : RefObject
    {
        int m_Count = 0;
        EFruit m_Fruit = EFruit::Apple;
        std::vector<float> m_Weights;
    };
    TypeRegistry::Register<Row>("Tests.Row")
        .Field("m_Count", &Row::m_Count)
        .Field("m_Fruit", &Row::m_Fruit)
        .Field("m_Weights", &Row::m_Weights);
    // The short name finds a type registered with its namespace.
    const TypeInfo* info = TypeRegistry::Find("Row");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fullName, "Tests.Row");
    auto row = info->Create();
    EXPECT_EQ(row->GetFullTypeName(), "Tests.Row");
    EXPECT_TRUE(info->FindField("m_Count")->set(*row, Value(4)));
    EXPECT_FALSE(info->FindField("m_Count")->set(*row, Value(4.0f))); // exact type only
    EXPECT_TRUE(info->FindField("m_Fruit")->set(*row, Value(EFruit::Plum)));
    // The setter converts a list of boxed floats into a typed vector, element by element.
    EXPECT_TRUE(info->FindField("m_Weights")->set(*row, Value(ArrayList{1.5f, 2.0f})));
    // The cast holds because this type's own Create made the object.
    const auto& r = static_cast<const Row&>(*row);
    EXPECT_EQ(r.m_Count, 4);
    EXPECT_EQ(r.m_Fruit, EFruit::Plum);
    EXPECT_EQ(r.m_Weights, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(info->FindField("m_Fruit")->type.Describe(), "Enum ValueTestTypes.EFruit");
}
