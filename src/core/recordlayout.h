// The student record of each record-file version as data: where every field
// sits, how many entries it has and how each entry is stored. The reader
// takes the table of the file's version, the writer the one of 4.0.
#pragma once

#include <cstddef>

namespace vx
{

enum class FieldType {
    Text,   // length byte, then `width` character bytes
    Int16,  // little-endian
    Real48, // the 6-byte real
};

struct RecordField {
    int offset = 0;
    int count = 1; // entries, numbered from 1
    FieldType type = FieldType::Int16;
    int width = 0; // characters of a text field

    constexpr int entrySize() const
    {
        switch (type) {
        case FieldType::Text: return width + 1;
        case FieldType::Int16: return 2;
        case FieldType::Real48: return 6;
        }
        return 0;
    }
    constexpr int end() const { return offset + count * entrySize(); }
    // Byte offset of entry k (1-based) within the record.
    constexpr std::size_t at(int k) const { return static_cast<std::size_t>(offset + (k - 1) * entrySize()); }
};

constexpr RecordField TextField(int offset, int width)
{
    return RecordField{offset, 1, FieldType::Text, width};
}
constexpr RecordField Numbers(int offset, int count, FieldType type)
{
    return RecordField{offset, count, type, 0};
}

struct RecordLayout {
    int size; // bytes of one record
    RecordField name, studnum, homeform;
    RecordField marks, catmarks, termmarks, finalmark;
    RecordField telephone, absences, lates, comments;
    // Files of 3.0 store "no comment" as 0 and the blank line as -1.
    bool oldCommentNumbers = false;
};

// 796-byte records of version 4.0, the only layout written.
inline constexpr RecordLayout RecordLayout40{
    796,
    TextField(0, 20),
    TextField(21, 10),
    TextField(32, 10),
    Numbers(43, 100, FieldType::Real48),
    Numbers(643, 10, FieldType::Real48),
    Numbers(703, 10, FieldType::Real48),
    Numbers(763, 1, FieldType::Real48),
    TextField(769, 12),
    Numbers(782, 1, FieldType::Int16),
    Numbers(784, 1, FieldType::Int16),
    Numbers(786, 5, FieldType::Int16),
};

// 350-byte records of versions above 3.09 up to 3.99: whole-number marks.
inline constexpr RecordLayout RecordLayout31{
    350,
    TextField(0, 20),
    TextField(21, 10),
    TextField(32, 10),
    Numbers(43, 100, FieldType::Int16),
    Numbers(243, 10, FieldType::Real48),
    Numbers(303, 10, FieldType::Int16),
    Numbers(323, 1, FieldType::Int16),
    TextField(325, 10),
    Numbers(336, 1, FieldType::Int16),
    Numbers(338, 1, FieldType::Int16),
    Numbers(340, 5, FieldType::Int16),
};

// 290-byte records of version 3.0: 40 marks; bytes 203-262 are unused.
inline constexpr RecordLayout RecordLayout30{
    290,
    TextField(0, 20),
    TextField(21, 10),
    TextField(32, 10),
    Numbers(43, 40, FieldType::Int16),
    Numbers(123, 10, FieldType::Real48),
    Numbers(183, 10, FieldType::Int16),
    Numbers(263, 1, FieldType::Int16),
    TextField(265, 10),
    Numbers(276, 1, FieldType::Int16),
    Numbers(278, 1, FieldType::Int16),
    Numbers(280, 5, FieldType::Int16),
    true,
};

// Fields in record order, none overlapping the next, the last inside the record.
constexpr bool IsConsistent(const RecordLayout &l)
{
    const RecordField f[] = {l.name,      l.studnum,   l.homeform, l.marks, l.catmarks, l.termmarks,
                             l.finalmark, l.telephone, l.absences, l.lates, l.comments};
    for (std::size_t i = 0; i + 1 < sizeof f / sizeof f[0]; ++i)
        if (f[i].end() > f[i + 1].offset)
            return false;
    return l.comments.end() <= l.size;
}
static_assert(IsConsistent(RecordLayout40) && RecordLayout40.comments.end() == RecordLayout40.size);
static_assert(IsConsistent(RecordLayout31) && RecordLayout31.comments.end() == RecordLayout31.size);
static_assert(IsConsistent(RecordLayout30) && RecordLayout30.comments.end() == RecordLayout30.size);

// The layout of records of the given size, nullptr for none.
constexpr const RecordLayout *RecordLayoutOfSize(int size)
{
    for (const RecordLayout *l : {&RecordLayout40, &RecordLayout31, &RecordLayout30})
        if (l->size == size)
            return l;
    return nullptr;
}

} // namespace vx
