/*
 * The program-wide values start with DataChanged false and CurrentFileName as the untitled name.
 */
#include "core/ProgramState.h"

namespace vek {

int InputKind = 0;
ChangeFlag DataChanged;
bool InsertMode = false;
const QString UntitledFileName = QStringLiteral("이름없음.Vek");
QString CurrentFileName = UntitledFileName;
const QString NoDrillTags = QStringLiteral("ERT");

ChangeFlag &ChangeFlag::operator=(bool value)
{
    // Assigning the value already held does not call OnChange.
    if (value == value_)
        return *this;
    value_ = value;
    if (OnChange)
        OnChange(value);
    return *this;
}

bool IsNoDrillTag(const QString &tag)
{
    // Only a one-character tag found in NoDrillTags counts; an empty or longer tag gives false.
    return tag.size() == 1 && NoDrillTags.contains(tag.at(0));
}

ListScreenHook *SlstFmHook = nullptr;
ListScreenHook *Sudetaif = nullptr;

} // namespace vek
