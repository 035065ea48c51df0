#include "core/ordering.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace vx
{

namespace
{

// Byte order on the first `limit` bytes; std::string_view compares its
// characters as unsigned, so codes above 127 sort after the ASCII letters.
bool textBefore(std::string_view a, std::string_view b, std::size_t limit)
{
    return a.substr(0, std::min(a.size(), limit)) < b.substr(0, std::min(b.size(), limit));
}

int studentCount(const classrec &c)
{
    return std::clamp<int>(c.numofstudents, 0, MaxStudents);
}

// Halving gaps from n; at each gap, passes repeat until one exchanges
// nothing. comesFirst(x, y) says whether x belongs before y; only then are
// the pair exchanged, so equal keys stay where they are.
template <typename Item, typename Before> void shellSort(Item *items, int n, Before comesFirst)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int i = 0; i + gap < n; ++i) {
                if (comesFirst(items[i + gap], items[i])) {
                    std::swap(items[i], items[i + gap]);
                    exchanged = true;
                }
            }
        }
    }
}

} // namespace

SortKey CorrectSortKey(SortKey key, const classrec &c)
{
    if (c.numofmarks <= 0 && (key == SortKey::TermMark || key == SortKey::FinalMark))
        return SortKey::StudentName;
    if (c.numofmarks > 0 && c.currentterm <= 1 && key == SortKey::FinalMark)
        return SortKey::TermMark;
    return key;
}

RandomPick ClockSeededPick()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    auto engine = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(now));
    return [engine](int n) { return std::uniform_int_distribution<int>(1, std::max(n, 1))(*engine); };
}

void OrderStudents(classrec &c, SortKey key, const RandomPick &pick)
{
    const int n = studentCount(c);
    c.ResetOrder();
    int16_t *order = c.order.v.data();
    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    auto student = [&c](int16_t i) -> const studentrec & { return c.students[i]; };

    switch (key) {
    case SortKey::StudentName: break;
    case SortKey::HomeForm:
        shellSort(order, n, [&](int16_t x, int16_t y) {
            return textBefore(student(x).homeform.str(), student(y).homeform.str(), 10);
        });
        break;
    case SortKey::StudentNumber:
        shellSort(order, n, [&](int16_t x, int16_t y) {
            return textBefore(student(x).studnum.str(), student(y).studnum.str(), 10);
        });
        break;
    case SortKey::TermMark:
        shellSort(order, n, [&](int16_t x, int16_t y) {
            return student(x).termmarks[term] > student(y).termmarks[term];
        });
        break;
    case SortKey::FinalMark:
        shellSort(order, n,
                  [&](int16_t x, int16_t y) { return student(x).finalmark > student(y).finalmark; });
        break;
    case SortKey::Random:
        for (int i = 1; i <= n; ++i) {
            // A bad draw must not take the exchange outside the class.
            const int j = std::clamp(pick(n), 1, n);
            std::swap(c.order[i], c.order[j]);
        }
        break;
    }
}

void SortStudentsByName(classrec &c)
{
    studentrec *students = c.students.v.data();
    shellSort(students, studentCount(c), [](const studentrec &x, const studentrec &y) {
        return std::string_view(x.name.str()) < std::string_view(y.name.str());
    });
}

} // namespace vx
