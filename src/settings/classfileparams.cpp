/*
 * Copies the settings that loading and saving a class need out of Options into parameter structs,
 * the batch form starting from the ordinary load parameters so that a setting added there reaches
 * both.
 */
#include "settings/classfileparams.h"

#include "core/calculate.h"
#include "core/password.h"

namespace vx
{

LoadParams ClassLoadParams(const Options &o, const std::string &directory, bool pwoption)
{
    LoadParams p;
    p.directory = directory;
    p.recext = o.defrecext.str();
    p.txtext = o.deftxtext.str();
    p.pwoptionondef = pwoption;
    p.fallbackpassword = o.fallbackpassword;
    p.nummkgroups = o.nummkgroupsdef;
    p.mkgroups = o.mkgroups;
    p.statsprintdef = o.statsprintdef.str();
    p.threshold = o.threshold;
    return p;
}

LoadParams BatchLoadParams(const Options &o, const std::string &directory, bool pwoption,
                           const std::string &batchPassword)
{
    LoadParams p = ClassLoadParams(o, directory, pwoption);
    p.batch = true;
    p.batchpassword = UpperCase(batchPassword);
    return p;
}

SaveParams ClassSaveParams(const Options &o, const std::string &directory, bool classbackup)
{
    SaveParams p;
    p.directory = directory;
    p.recext = o.defrecext.str();
    p.txtext = o.deftxtext.str();
    p.classbackup = classbackup;
    p.statsprintdef = o.statsprintdef.str();
    // The callback holds its own copies of the basis and the threshold, so it does not refer back
    // to o and keeps the values in force when the parameters were built.
    p.bringResultsUpToDate = [basis = o.statsprintdef.str(), threshold = o.threshold](classrec &c,
                                                                                      Messages &m) {
        BringResultsUpToDate(c, basis, threshold, m, false);
    };
    return p;
}

} // namespace vx
