// Undo and redo for the open class: a copy of the whole record per step,
// so that any command, however it changed the class, is undone alike.
#pragma once

#include "core/classrec.h"

#include <memory>
#include <string>
#include <vector>

namespace vx
{

// Whether two records hold the same class: the teacher's data alike,
// whatever the display order, the saved flag and the cached results of the
// calculation (which the main window's refresh recomputes).
bool SameClassData(const classrec &a, const classrec &b);

class ClassHistory
{
public:
    static constexpr int DefaultLevels = 200;

    // levels: how many steps can be undone at most (older ones are dropped).
    explicit ClassHistory(int levels = DefaultLevels);

    // No class: nothing to undo or redo.
    void clear();
    // A new history whose first state is c (a class opened or created).
    void start(const classrec &c);
    bool active() const { return !m_states.empty(); }

    // Compares c with the current state: a different class becomes a new
    // step called name (and drops what could be redone); the same class
    // only replaces the stored copy, keeping its results fresh. Returns
    // true when a step was added. Starts a history when there is none.
    bool record(const classrec &c, const std::string &name);
    // The current state is what the class files now hold.
    void markSaved(const classrec &c);

    // The state the class is in; only while active().
    const classrec &current() const { return m_states[size_t(m_position)]->cls; }

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position + 1 < int(m_states.size()); }
    // The name of the step Undo (Redo) would take back (do again).
    std::string undoName() const;
    std::string redoName() const;
    // Put the state before (after) the current one into c, saved when it
    // is the state last saved. False when there is none.
    bool undo(classrec &c);
    bool redo(classrec &c);

    // For a record of the history elsewhere: index of the current state,
    // number of states, index of the saved state (-1: none of them).
    int position() const { return m_position; }
    int size() const { return int(m_states.size()); }
    int savedPosition() const { return m_saved; }

private:
    struct State {
        classrec cls;
        std::string name; // the step that led here
    };
    void restore(classrec &c) const;

    int m_levels;
    std::vector<std::unique_ptr<State>> m_states;
    int m_position = 0;
    int m_saved = -1;
};

} // namespace vx
