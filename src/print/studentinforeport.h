// The student information printout: per class read from disk, one line per
// student with personal data, attendance and the stored term and final
// marks, optionally followed by the student's teacher comments.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "print/marksreport.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include <string>
#include <vector>

namespace vx
{

// The dialog's check boxes, at their defaults.
struct StudentInfoColumns {
    bool studentNumber = true;
    bool homeform = true;
    bool telephone = true;
    bool comments = false;
    bool absences = true;
    bool lates = true;
    bool termMark = true;
    bool finalMark = true;
};

struct StudentInfoContext {
    const Options &opt;        // uselongnames, hflen, teachername
    const WorkingValues &work; // MarkFormat
    const PrintState &print;   // PrintDate
    const Comments &comments;
    StudentInfoColumns columns;
};

// One class: size, progress text, every line, and the progress hidden again.
void PrintStudentInfoClass(PrintOutput &out, const classrec &c, const StudentInfoContext &ctx,
                           Messages &msgs);

// One portrait job over the named classes, each loaded into a scratch
// record, with a page break after every class but the last.
BatchResult PrintStudentInfoBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                  const BatchLoader &load, const StudentInfoContext &ctx, Messages &msgs);

} // namespace vx
