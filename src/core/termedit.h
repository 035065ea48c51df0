// The term commands' rules: starting the next term, and the hand edits of
// term weights and term marks with the copies that Cancel puts back.
#pragma once

#include "core/classrec.h"

#include <array>
#include <functional>

namespace vx
{

class Messages;

// The Start Term dialog, shown between New Term's questions for the term
// about to start; true when the user goes on.
using StartTermDialog = std::function<bool(int term)>;

// New Term: refused in the last term; otherwise asks (first whether to start
// at all when the term has no marks), shows the dialog, asks again, starts
// the next term and says so. Returns whether a term was started; every
// refusal or No leaves the class as it was.
bool NewTerm(classrec &c, Messages &messages, const StartTermDialog &dialog);

// The next term becomes the current one, without marks, and every student's
// mark for it is blank. The old term's marks stay in their slots, hidden by
// numofmarks, until new marks overwrite them.
void StartNextTerm(classrec &c);

// The term weights while Change Term Weight is open.
class TermWeightEdit
{
public:
    explicit TermWeightEdit(classrec &c);

    // The weight of term (1..numofterms); other terms are left alone.
    void set(int term, double weight);
    bool changed() const { return m_changed; }
    // OK: after changes the final marks and statistics are stale.
    void accept();
    // Cancel: weights and flags as they were on opening.
    void discard();

private:
    classrec &m_c;
    Arr1<double, MaxTerms> m_weights;
    bool m_statsok;
    bool m_saved;
    bool m_changed = false;
};

// Every student's term marks while Change Term Mark is open.
class TermMarkEdit
{
public:
    explicit TermMarkEdit(classrec &c);

    // Student record i (1..60), term 1..currentterm; a negative mark is
    // blank. Out of range changes nothing.
    void set(int student, int term, double mark);
    bool changed() const { return m_changed; }
    // OK: after changes the final marks and statistics are stale.
    void accept();
    // Cancel: term marks and flags as they were on opening.
    void discard();

private:
    classrec &m_c;
    std::array<Arr1<double, MaxTerms>, MaxStudents> m_marks;
    bool m_statsok;
    bool m_saved;
    bool m_changed = false;
};

} // namespace vx
