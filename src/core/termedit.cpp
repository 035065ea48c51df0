/*
 * Moves a class on to its next term, and edits term weights and term marks in place with a way
 * back. NewTerm only asks; StartNextTerm makes the change, so a refusal at any step finds the
 * class unaltered. The two edit classes copy the old values when constructed and write each set
 * straight into the class, ending in accept, which marks results stale, or discard, which copies
 * the old values back.
 */
#include "core/termedit.h"

#include "core/messages.h"

#include <string>

namespace vx
{

namespace
{

std::string startingTerm(int term, const char *question)
{
    return "Starting term " + std::to_string(term) + "." + "\r" + question;
}

} // namespace

bool NewTerm(classrec &c, Messages &messages, const StartTermDialog &dialog)
{
    if (c.currentterm >= c.numofterms) {
        messages.ShowMessage(MessageKind::Warning, "The current value for number of terms is " +
                                                       std::to_string(c.numofterms) + "." + "\r" +
                                                       "No more terms allowed." + "\r" +
                                                       "Increase number of terms in Edit/Class Info");
        return false;
    }
    const int next = c.currentterm + 1;
    // Yes gives up the finished term's marks, so Enter alone must not start one.
    if (c.numofmarks == 0 && !messages.Confirm(startingTerm(next, "Are you sure ?"), DefaultButton::No)) {
        messages.ShowMessage(MessageKind::Information, "Start new term aborted.");
        return false;
    }
    // An empty std::function would throw if called, so a missing dialog counts as a refusal and,
    // like a false answer, ends without a message.
    if (!dialog || !dialog(next))
        return false;
    if (!messages.Confirm(startingTerm(next, "Continue this operation ?"), DefaultButton::No)) {
        messages.ShowMessage(MessageKind::Information, "Start new term aborted");
        return false;
    }
    StartNextTerm(c);
    messages.ShowMessage(MessageKind::Information, "Term " + std::to_string(c.currentterm) + " started");
    return true;
}

void StartNextTerm(classrec &c)
{
    if (c.currentterm >= MaxTerms)
        return;
    ++c.currentterm;
    c.numofmarks = 0;
    // Runs after the increment: leaving term 2 blanks termmarks[3] and keeps 1 and 2. All records
    // are covered, not only those in use.
    for (int i = 1; i <= MaxStudents; ++i)
        c.students[i].termmarks[c.currentterm] = NoValue;
    c.saved = false;
    c.termmarksok = false;
}

TermWeightEdit::TermWeightEdit(classrec &c)
    : m_c(c), m_weights(c.termweight), m_statsok(c.statsok), m_saved(c.saved)
{
}

void TermWeightEdit::set(int term, double weight)
{
    // Terms still to come may be given a weight, up to numofterms, whereas marks stop at
    // currentterm.
    if (term < 1 || term > m_c.numofterms || term > MaxTerms)
        return;
    m_c.termweight[term] = weight;
    m_changed = true;
}

void TermWeightEdit::accept()
{
    if (!m_changed)
        return;
    m_c.statsok = false;
    m_c.saved = false;
}

void TermWeightEdit::discard()
{
    m_c.termweight = m_weights;
    m_c.statsok = m_statsok;
    m_c.saved = m_saved;
    m_changed = false;
}

TermMarkEdit::TermMarkEdit(classrec &c) : m_c(c), m_statsok(c.statsok), m_saved(c.saved)
{
    // Records count from 1 and the copy from 0, so student 1 is kept in m_marks[0].
    for (int i = 1; i <= MaxStudents; ++i)
        m_marks[size_t(i - 1)] = c.students[i].termmarks;
}

void TermMarkEdit::set(int student, int term, double mark)
{
    if (student < 1 || student > MaxStudents || term < 1 || term > m_c.currentterm || term > MaxTerms)
        return;
    // A mark of -5 becomes NoValue, while 0 stays a real mark.
    m_c.students[student].termmarks[term] = mark < 0 ? NoValue : mark;
    m_changed = true;
}

void TermMarkEdit::accept()
{
    if (!m_changed)
        return;
    m_c.statsok = false;
    m_c.saved = false;
}

void TermMarkEdit::discard()
{
    for (int i = 1; i <= MaxStudents; ++i)
        m_c.students[i].termmarks = m_marks[size_t(i - 1)];
    m_c.statsok = m_statsok;
    m_c.saved = m_saved;
    m_changed = false;
}

} // namespace vx
