/*
 * Checks the two ways a class is put in order: OrderStudents fills an index of student numbers and
 * leaves the records where they are, while SortStudentsByName moves the records themselves.
 * Classes are built from short rows by classOf, and orderOf reads the index back for comparison.
 * The random source is passed in, so tests can script its draws or fail if a sorting key asks for
 * one. CorrectSortKey and the text form of the keys are covered as well.
 */
#include "core/ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

using namespace vx;

namespace
{

// The test tables fill this by position, so the order of the members must stay as it is: name,
// home form, number, term mark, final mark.
struct Row {
    const char *name, *homeform, *studnum;
    double term, final;
};

// Term 2 is current, so both mark keys apply.
classrec classOf(const std::vector<Row> &rows)
{
    classrec c;
    c.classopen = true;
    c.numofterms = 2;
    c.currentterm = 2;
    c.numofmarks = 1;
    for (const Row &r : rows) {
        // AddStudent returns the number of the place it has added, which serves directly as the
        // index of the new record.
        studentrec &s = c.students[c.AddStudent()];
        s.name = r.name;
        s.homeform = r.homeform;
        s.studnum = r.studnum;
        s.termmarks[2] = r.term;
        s.finalmark = r.final;
    }
    return c;
}

// Place r of the result holds the number of the student listed there, so {3, 1, 2} puts record 3
// first.
std::vector<int> orderOf(const classrec &c)
{
    std::vector<int> v;
    for (int r = 1; r <= c.numofstudents; ++r)
        v.push_back(c.order[r]);
    return v;
}

RandomPick neverCalled()
{
    return [](int) -> int {
        // The failure is recorded without stopping the test; the 1 returned after it is a valid
        // draw for any class that has students.
        ADD_FAILURE() << "random source used by a sorting key";
        return 1;
    };
}

} // namespace

TEST(OrderStudents, EveryKeyGivesTheOrderOfTheExchangeRule)
{
    // Homes forms compare by character code, so "10" and "10A" come before
    // "9B"; the two 70s in the term marks end up swapped, because the method
    // is not stable once other exchanges move them.
    const classrec c0 = classOf({
        {"ADAMS", "9B", "30", 70, 60},
        {"BAKER", "10A", "1000", -1, 80},
        {"CLARK", "9B", "200", 85, 60},
        {"DAVIS", "10", "100", 70, -1},
    });
    // Student numbers compare as text too: 100, 1000, 200, 30 gives {4, 2, 3, 1}. Marks run from
    // high to low with the blank -1 last, so the final marks 80, 60, 60, -1 give {2, 1, 3, 4}.
    const struct {
        SortKey key;
        std::vector<int> order;
    } cases[] = {
        {SortKey::StudentName, {1, 2, 3, 4}},   {SortKey::HomeForm, {4, 2, 1, 3}},
        {SortKey::StudentNumber, {4, 2, 3, 1}}, {SortKey::TermMark, {3, 4, 1, 2}},
        {SortKey::FinalMark, {2, 1, 3, 4}},
    };
    for (const auto &t : cases) {
        classrec c = c0;
        // The order has to be rebuilt from the records; starting from this entry would list
        // student 4 twice and drop student 1.
        c.order[1] = 4; // a stale order from an earlier refresh
        OrderStudents(c, t.key, neverCalled());
        EXPECT_EQ(orderOf(c), t.order) << ChoiceText(t.key);
    }
}

TEST(OrderStudents, EqualKeysAreNeverExchanged)
{
    // Seven equal rows let comparisons happen over several distances. An exchange made on
    // equality, not just on a strict difference, would disturb 1..7.
    std::vector<Row> rows(7, Row{"X", "9B", "123", 70, 65});
    const classrec c0 = classOf(rows);
    for (SortKey key : {SortKey::HomeForm, SortKey::StudentNumber, SortKey::TermMark, SortKey::FinalMark}) {
        classrec c = c0;
        OrderStudents(c, key, neverCalled());
        EXPECT_EQ(orderOf(c), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << ChoiceText(key);
    }
}

TEST(OrderStudents, MissingMarksGoLastAndOneStudentStaysFirst)
{
    classrec c =
        classOf({{"A", "", "", -1, -1}, {"B", "", "", 0, 0}, {"C", "", "", -1, 55}, {"D", "", "", 40, -1}});
    OrderStudents(c, SortKey::TermMark, neverCalled());
    const std::vector<int> byTerm = orderOf(c);
    // Only the first two places are compared, because the order of the two blank students among
    // themselves is not fixed. The 0 of student 2 is a real mark and comes before them.
    EXPECT_EQ(std::vector<int>(byTerm.begin(), byTerm.begin() + 2), (std::vector<int>{4, 2}));
    // The same class is ordered again by another key, so the result must not depend on the order
    // left by the first call.
    OrderStudents(c, SortKey::FinalMark, neverCalled());
    const std::vector<int> byFinal = orderOf(c);
    EXPECT_EQ(std::vector<int>(byFinal.begin(), byFinal.begin() + 2), (std::vector<int>{3, 2}));

    classrec one = classOf({{"ONLY", "9B", "1", 50, 50}});
    // One student leaves no pair to compare, and the random draw can only be 1; every key must
    // still fill in that single place.
    for (SortKey key : {SortKey::StudentName, SortKey::HomeForm, SortKey::StudentNumber, SortKey::TermMark,
                        SortKey::FinalMark, SortKey::Random}) {
        OrderStudents(one, key, [](int n) { return n; });
        EXPECT_EQ(orderOf(one), std::vector<int>{1}) << ChoiceText(key);
    }
}

TEST(OrderStudents, RandomExchangesEachPlaceWithTheDrawnOne)
{
    classrec c =
        classOf({{"A", "", "", 1, 1}, {"B", "", "", 2, 2}, {"C", "", "", 3, 3}, {"D", "", "", 4, 4}});
    // One draw for each of the four places. The lambda takes from the front without checking for
    // an empty queue, so the number of draws has to match the number of calls.
    std::deque<int> draws{3, 3, 1, 2};
    std::vector<int> asked;
    OrderStudents(c, SortKey::Random, [&](int n) {
        asked.push_back(n);
        int j = draws.front();
        draws.pop_front();
        return j;
    });
    // i=1<->3: 3 2 1 4; i=2<->3: 3 1 2 4; i=3<->1: 2 1 3 4; i=4<->2: 2 4 3 1
    EXPECT_EQ(orderOf(c), (std::vector<int>{2, 4, 3, 1}));
    // The source was asked for 1..4 at each of the four steps: the range stays the whole class and
    // does not shrink as places are filled.
    EXPECT_EQ(asked, (std::vector<int>(4, 4)));
}

TEST(OrderStudents, RandomGivesAFreshPermutationEachTime)
{
    std::vector<Row> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back({"S", "", "", 50, 50});
    classrec c = classOf(rows);
    // A fixed seed makes the run repeatable, so the check that successive orders differ cannot
    // fail by chance from one run to the next.
    std::mt19937 engine(99);
    const RandomPick pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(engine); };
    std::vector<int> previous;
    for (int round = 0; round < 20; ++round) {
        OrderStudents(c, SortKey::Random, pick);
        std::vector<int> o = orderOf(c);
        EXPECT_NE(o, previous);
        // Kept before the sort below, which would otherwise turn the next comparison into one with
        // 1..30.
        previous = o;
        std::sort(o.begin(), o.end());
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(o[static_cast<std::size_t>(i)], i + 1);
    }
    // A source that strays outside 1..n still yields a permutation.
    OrderStudents(c, SortKey::Random, [](int n) { return n + 5; });
    std::vector<int> o = orderOf(c);
    std::sort(o.begin(), o.end());
    EXPECT_EQ(o.front(), 1);
    EXPECT_EQ(o.back(), 30);
    // Thirty sorted entries from 1 to 30 with no equal neighbours must be each number once.
    EXPECT_EQ(std::adjacent_find(o.begin(), o.end()), o.end());
}

TEST(SortKeys, CorrectionsFollowMarksAndTerm)
{
    // Without marks, both mark keys fall back to the name, whatever the term. With marks but in
    // term 1, the final mark gives way to the term mark. Keys that do not depend on marks pass
    // through unchanged.
    const struct {
        int marks, term;
        SortKey in, out;
    } cases[] = {
        {0, 2, SortKey::TermMark, SortKey::StudentName},
        {0, 2, SortKey::FinalMark, SortKey::StudentName},
        {0, 1, SortKey::HomeForm, SortKey::HomeForm},
        {0, 1, SortKey::Random, SortKey::Random},
        {3, 1, SortKey::FinalMark, SortKey::TermMark},
        {3, 1, SortKey::TermMark, SortKey::TermMark},
        {3, 2, SortKey::FinalMark, SortKey::FinalMark},
        {3, 1, SortKey::StudentNumber, SortKey::StudentNumber},
    };
    for (const auto &t : cases) {
        classrec c;
        c.numofmarks = static_cast<int16_t>(t.marks);
        c.currentterm = static_cast<int16_t>(t.term);
        EXPECT_EQ(CorrectSortKey(t.in, c), t.out)
            << t.marks << " marks, term " << t.term << ", " << ChoiceText(t.in);
    }
    // Each text is turned into a key and back, which fails if the two directions disagree. The
    // match is exact, so the lower-case form below finds nothing.
    for (const char *text :
         {"Student Name", "Home Form", "Student Number", "Term Mark", "Final Mark", "Random"})
        EXPECT_EQ(ChoiceText(ChoiceFromText<SortKey>(text).value()), text);
    EXPECT_FALSE(ChoiceFromText<SortKey>("student name").has_value());
}

TEST(SortStudentsByName, MovesWholeRecordsIntoByteOrder)
{
    // Bytes compare as unsigned values: capitals come before small letters, and 0xC9 comes after
    // both. A signed comparison would put that name first. A name that is the start of another
    // precedes it, as BROWN does BROWN ANN.
    classrec c = classOf({
        {"brown ann", "", "1", 1, 1},
        {"BROWN ANNE", "", "2", 2, 2},
        {"\xC9MILE", "", "3", 3, 3},
        {"BROWN ANN", "", "4", 4, 4},
        {"ADAMS", "", "5", 5, 5},
        {"BROWN", "", "6", 6, 6},
    });
    // Record 2 is BROWN ANNE, who ends up in place 4, where the score is looked for afterwards.
    c.students[2].marks[1] = 77;
    SortStudentsByName(c);
    const char *names[] = {"ADAMS", "BROWN", "BROWN ANN", "BROWN ANNE", "brown ann", "\xC9MILE"};
    const char *numbers[] = {"5", "6", "4", "2", "1", "3"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(c.students[i].name.str(), names[i - 1]);
        EXPECT_EQ(c.students[i].studnum.str(), numbers[i - 1]);
    }
    EXPECT_EQ(c.students[4].marks[1], 77);   // the marks travel with the student
    EXPECT_TRUE(c.students[7].name.empty()); // places beyond the class are untouched
}

TEST(SortStudentsByName, EqualNamesKeepTheirPlacesWhenNothingElseMovesThem)
{
    classrec c = classOf({{"SMITH", "", "1", 0, 0}, {"JONES", "", "2", 0, 0}, {"SMITH", "", "3", 0, 0}});
    SortStudentsByName(c);
    // gap 1: SMITH(1) and JONES exchange, then SMITH(1) and SMITH(3) are equal.
    EXPECT_EQ(c.students[1].studnum.str(), "2");
    // Number 1 before number 3 shows that the two SMITH records were not exchanged with each
    // other.
    EXPECT_EQ(c.students[2].studnum.str(), "1");
    EXPECT_EQ(c.students[3].studnum.str(), "3");
}
