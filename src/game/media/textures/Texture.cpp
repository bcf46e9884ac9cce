/*
 * Keeps named groups of textures and takes or gives back one reference on each member as a group
 * is uploaded or released. One shared map holds the members by group name, and a separate set
 * holds the names of the uploaded groups. That set keeps a group from being uploaded twice or
 * released without an upload.
 */
#include "game/media/textures/Texture.h"

#include "game/core/failure/Assert.h"

Rect Texture::GetInnerRect()
{
    // Only kinds with a border are expected to override this; any other call is reported and gets
    // a default rectangle.
    ASSERT(false);
    return Rect();
}

std::map<std::string, Texture::MemberSet>& Texture::GroupMembers()
{
    static std::map<std::string, MemberSet> members;
    return members;
}

std::set<std::string>& Texture::LoadedGroups()
{
    static std::set<std::string> loaded;
    return loaded;
}

void Texture::AddToGroup(const std::string& groupName)
{
    // Indexing creates the group when its first member joins.
    MemberSet& memberSet = GroupMembers()[groupName];
    ObjectWeakPointer<Texture> self(this);
    ASSERT_TEXT(memberSet.find(self) == memberSet.end(), "memberSet.find(this) == memberSet.end()");
    memberSet.insert(self);
}

void Texture::RemoveFromGroup(const std::string& groupName)
{
    MemberSet& memberSet = GroupMembers()[groupName];
    MemberSet::iterator found = memberSet.find(ObjectWeakPointer<Texture>(this));
    ASSERT_TEXT(found != memberSet.end(), "memberSet.find(this) != memberSet.end()");
    if (found != memberSet.end())
        memberSet.erase(found);
    // An empty group is dropped, so a later upload by that name is reported as unknown. This also
    // removes the entry that the indexing above makes for an unknown name.
    if (memberSet.empty())
        GroupMembers().erase(groupName);
}

void Texture::UploadTextureGroup(const std::string& groupName)
{
    ASSERT_TEXT(LoadedGroups().find(groupName) == LoadedGroups().end(),
                "_loadedGroups.find(groupName) == _loadedGroups.end()");
    std::map<std::string, MemberSet>::iterator members = GroupMembers().find(groupName);
    ASSERT_TEXT(members != GroupMembers().end(), "_groupMembers.find(groupName) != _groupMembers.end()");
    // Repeats the checks for when a failed assertion lets execution go on; a second upload would
    // add references that one release does not take back.
    if (members == GroupMembers().end() || LoadedGroups().count(groupName) != 0)
        return;
    // A copy: a member's load may not change the set being walked.
    MemberSet memberSet = members->second;
    for (const ObjectWeakPointer<Texture>& member : memberSet)
        member->AddReference();
    LoadedGroups().insert(groupName);
}

void Texture::ReleaseTextureGroup(const std::string& groupName)
{
    ASSERT_TEXT(LoadedGroups().find(groupName) != LoadedGroups().end(),
                "_loadedGroups.find(groupName) != _loadedGroups.end()");
    std::map<std::string, MemberSet>::iterator members = GroupMembers().find(groupName);
    ASSERT_TEXT(members != GroupMembers().end(), "_groupMembers.find(groupName) != _groupMembers.end()");
    if (members == GroupMembers().end() || LoadedGroups().count(groupName) == 0)
        return;
    MemberSet memberSet = members->second;
    // Takes back the reference added at upload, so the counts balance only if the group has the
    // same members as then.
    for (const ObjectWeakPointer<Texture>& member : memberSet)
        member->RemoveReference();
    LoadedGroups().erase(groupName);
}

void Texture::ReleaseAllTextureGroups()
{
    // Walks a copy, because ReleaseTextureGroup erases each name from the set itself.
    std::set<std::string> loaded = LoadedGroups();
    for (const std::string& groupName : loaded)
        if (GroupMembers().count(groupName) != 0)
            ReleaseTextureGroup(groupName);
    // Drops the names skipped above, whose groups have lost all their members since the upload.
    LoadedGroups().clear();
}
