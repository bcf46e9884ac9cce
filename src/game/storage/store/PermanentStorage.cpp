#include "game/storage/store/PermanentStorage.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/files/DataFolder.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/time/TimePauser.h"
#include "game/storage/store/PlayerChangeServer.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "platform/win32/files/DiskFlush.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/files/SaveLock.h"

#include <cerrno>
#include <cstring>

namespace {

bool FileExists(const std::string& path) { return win32::GetFileAttributes(path) != win32::INVALID_FILE_ATTRIBUTES; }

// The store reads its first Globals, every Player and its first ActivePlayer;
// whatever else stands under the root is left out and gone from the file after
// the next commit. A damaged Player or Variable reads as such an element, so
// each one left out is logged by name.
void WarnOfSkippedElements(const std::string& fileName, ObjectWeakPointer<XmlElement> storageXml)
{
    bool globalsRead = false;
    bool activePlayerRead = false;
    for (ObjectWeakPointer<XmlElement> childXml = storageXml->GetFirstChildElement(); childXml != NULL;
         childXml = childXml->GetNextElement()) {
        std::string name = childXml->GetName();
        std::string what = "an unknown element <" + name + ">";
        if (name == "Player")
            continue;
        if (name == "Globals" || name == "ActivePlayer") {
            bool& read = name == "Globals" ? globalsRead : activePlayerRead;
            if (!read) {
                read = true;
                continue;
            }
            what = "another <" + name + "> element";
        }
        GetLog().WriteTitledError("Warning",
                                  fileName + ": " + what + " in <Storage> was skipped; its data is not loaded");
    }
}

// The names of the players, quoted, for a report.
std::string ListedPlayers(const std::map<std::string, PermanentVariableSet>& players)
{
    std::string names;
    for (const auto& player : players)
        names += (names.empty() ? "\"" : ", \"") + player.first + "\"";
    return names;
}

} // namespace

// Nothing of the store is touched before the program entry loads it, so these
// need no particular order among the static initialisers. They are never
// destroyed: objects held by globals may still store their per-player state
// when they go at exit, after the statics of this file would be gone.
bool PermanentStorage::_isLoaded = false;
std::string& PermanentStorage::_copyFailure = *new std::string;
PermanentVariableSet& PermanentStorage::_globals = *new PermanentVariableSet;
std::map<std::string, PermanentVariableSet>& PermanentStorage::_players =
    *new std::map<std::string, PermanentVariableSet>;
std::string& PermanentStorage::_activePlayerName = *new std::string;
PermanentVariableSet& PermanentStorage::_unnamedVariables = *new PermanentVariableSet;

PermanentVariableSet& PermanentStorage::Globals()
{
    ASSERT(_isLoaded);
    return _globals;
}

PermanentVariableSet& PermanentStorage::Locals()
{
    ASSERT(_isLoaded);
    return GetActivePlayerVariables();
}

// Globals.

void PermanentStorage::SetGlobalInt(const std::string& name, int value) { Globals().SetInt(name, value); }
void PermanentStorage::SetGlobalBool(const std::string& name, bool value) { Globals().SetBool(name, value); }
void PermanentStorage::SetGlobalFloat(const std::string& name, float value) { Globals().SetFloat(name, value); }
void PermanentStorage::SetGlobalString(const std::string& name, const std::string& value)
{
    Globals().SetString(name, value);
}
int PermanentStorage::GetGlobalInt(const std::string& name) { return Globals().GetInt(name); }
bool PermanentStorage::GetGlobalBool(const std::string& name) { return Globals().GetBool(name); }
float PermanentStorage::GetGlobalFloat(const std::string& name) { return Globals().GetFloat(name); }
std::string PermanentStorage::GetGlobalString(const std::string& name) { return Globals().GetString(name); }
int PermanentStorage::GetGlobalIntOrDef(const std::string& name, int defaultValue)
{
    return Globals().GetIntOrDef(name, defaultValue);
}
bool PermanentStorage::GetGlobalBoolOrDef(const std::string& name, bool defaultValue)
{
    return Globals().GetBoolOrDef(name, defaultValue);
}
float PermanentStorage::GetGlobalFloatOrDef(const std::string& name, float defaultValue)
{
    return Globals().GetFloatOrDef(name, defaultValue);
}
std::string PermanentStorage::GetGlobalStringOrDef(const std::string& name, const std::string& defaultValue)
{
    return Globals().GetStringOrDef(name, defaultValue);
}
bool PermanentStorage::IsGlobalNameDefined(const std::string& name) { return Globals().IsDefined(name); }
void PermanentStorage::UndefGlobalName(const std::string& name) { Globals().Undef(name); }
ObjectWeakPointer<XmlElement> PermanentStorage::GetGlobalXml(const std::string& name) { return Globals().GetXml(name); }

// Locals: the active player's variables.

void PermanentStorage::SetLocalInt(const std::string& name, int value) { Locals().SetInt(name, value); }
void PermanentStorage::SetLocalBool(const std::string& name, bool value) { Locals().SetBool(name, value); }
void PermanentStorage::SetLocalFloat(const std::string& name, float value) { Locals().SetFloat(name, value); }
void PermanentStorage::SetLocalString(const std::string& name, const std::string& value)
{
    Locals().SetString(name, value);
}
int PermanentStorage::GetLocalInt(const std::string& name) { return Locals().GetInt(name); }
bool PermanentStorage::GetLocalBool(const std::string& name) { return Locals().GetBool(name); }
float PermanentStorage::GetLocalFloat(const std::string& name) { return Locals().GetFloat(name); }
std::string PermanentStorage::GetLocalString(const std::string& name) { return Locals().GetString(name); }
int PermanentStorage::GetLocalIntOrDef(const std::string& name, int defaultValue)
{
    return Locals().GetIntOrDef(name, defaultValue);
}
bool PermanentStorage::GetLocalBoolOrDef(const std::string& name, bool defaultValue)
{
    return Locals().GetBoolOrDef(name, defaultValue);
}
float PermanentStorage::GetLocalFloatOrDef(const std::string& name, float defaultValue)
{
    return Locals().GetFloatOrDef(name, defaultValue);
}
std::string PermanentStorage::GetLocalStringOrDef(const std::string& name, const std::string& defaultValue)
{
    return Locals().GetStringOrDef(name, defaultValue);
}
bool PermanentStorage::IsLocalNameDefined(const std::string& name) { return Locals().IsDefined(name); }
void PermanentStorage::UndefLocalName(const std::string& name) { Locals().Undef(name); }
void PermanentStorage::SetLocalXml(const std::string& name, ObjectSmartPointer<XmlElement> value)
{
    Locals().SetXml(name, value);
}
ObjectWeakPointer<XmlElement> PermanentStorage::GetLocalXml(const std::string& name) { return Locals().GetXml(name); }
ObjectWeakPointer<XmlElement> PermanentStorage::GetLocalXmlOrDef(const std::string& name,
                                                                 ObjectSmartPointer<XmlElement> defaultValue)
{
    return Locals().GetXmlOrDef(name, defaultValue);
}

void PermanentStorage::AddGlobalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
{
    Globals().AddListener(name, listener);
}
void PermanentStorage::RemoveGlobalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
{
    Globals().RemoveListener(name, listener);
}
void PermanentStorage::AddLocalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
{
    Locals().AddListener(name, listener);
}
void PermanentStorage::RemoveLocalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener)
{
    Locals().RemoveListener(name, listener);
}

PermanentVariableSet& PermanentStorage::GetActivePlayerVariables()
{
    if (_activePlayerName.empty())
        return _unnamedVariables;
    auto i = _players.find(_activePlayerName);
    if (i == _players.end()) {
        _players[_activePlayerName] = PermanentVariableSet();
        i = _players.find(_activePlayerName);
        ASSERT(i != _players.end());
    }
    return i->second;
}

// Players.

std::string PermanentStorage::GetActivePlayerName() { return _activePlayerName; }

bool PermanentStorage::DoesPlayerExist(const std::string& name) { return _players.count(name) != 0; }

std::set<std::string> PermanentStorage::GetAllPlayerNames()
{
    std::set<std::string> names;
    for (const auto& player : _players)
        names.insert(player.first);
    return names;
}

void PermanentStorage::ReleaseActivePlayerListeners() { GetActivePlayerVariables().ReleaseListeners(); }

void PermanentStorage::SetActivePlayer(const std::string& playerName)
{
    PlayerChangeServer::NotifyBeforePlayerChange();
    ReleaseActivePlayerListeners();
    ASSERT(DoesPlayerExist(playerName));
    _activePlayerName = playerName;
    PlayerChangeServer::NotifyAfterPlayerChange();
}

void PermanentStorage::CreatePlayer(const std::string& playerName)
{
    ASSERT(!playerName.empty());
    PlayerChangeServer::NotifyBeforePlayerChange();
    ReleaseActivePlayerListeners();
    ASSERT(!DoesPlayerExist(playerName));
    _activePlayerName = playerName;
    _players[playerName] = PermanentVariableSet();
    ASSERT(GetActivePlayerName() == playerName);
    PlayerChangeServer::NotifyAfterPlayerChange();
}

void PermanentStorage::RenamePlayer(const std::string& oldName, const std::string& newName)
{
    ASSERT(DoesPlayerExist(oldName));
    ASSERT(!newName.empty());
    ASSERT(!DoesPlayerExist(newName));
    std::string activeName = _activePlayerName;
    bool isActive = oldName == activeName;
    if (isActive) {
        PlayerChangeServer::NotifyBeforePlayerChange();
        ReleaseActivePlayerListeners();
    }
    _activePlayerName = newName;
    _players[newName] = PermanentVariableSet();
    ASSERT(GetActivePlayerName() == newName);
    _players[newName] = PermanentVariableSet(_players[oldName]);
    DeletePlayer(oldName);
    if (isActive)
        PlayerChangeServer::NotifyAfterPlayerChange();
    else
        _activePlayerName = activeName;
}

void PermanentStorage::DeletePlayer(const std::string& playerName)
{
    ASSERT(DoesPlayerExist(playerName));
    ASSERT(playerName != GetActivePlayerName());
    auto i = _players.find(playerName);
    if (i == _players.end())
        return;
    i->second.SetXmlValuesVisited();
    _players.erase(i);
}

void PermanentStorage::DeleteInactivePlayers()
{
    std::set<std::string> allPlayerNames = GetAllPlayerNames();
    ASSERT(allPlayerNames.size() > 0);
    for (const std::string& name : allPlayerNames)
        if (name != GetActivePlayerName())
            DeletePlayer(name);
}

void PermanentStorage::BackupActivePlayer(const std::string& suffix)
{
    std::string activeName = _activePlayerName;
    std::string newName = activeName + suffix;
    ASSERT(!DoesPlayerExist(newName));
    PlayerChangeServer::NotifyBeforePlayerChange();

    ObjectSmartPointer<XmlElement> playerXml(new XmlElement("Player"));
    GetActivePlayerVariables().WriteToXml(playerXml);

    _activePlayerName = newName;
    _players[newName] = PermanentVariableSet();
    ASSERT(GetActivePlayerName() == newName);
    GetActivePlayerVariables().LoadFromXml(playerXml);
    _activePlayerName = activeName;

    PlayerChangeServer::NotifyAfterPlayerChange();
}

// The store file.

std::string PermanentStorage::GetFileName() { return GetDataFolderPath() + "Storage.xml"; }

bool PermanentStorage::IsLoaded() { return _isLoaded; }

bool PermanentStorage::RestoreFromBackup()
{
    // The safe save moves the store file to its backup before it writes the new
    // one; a save cut short there leaves no store file at all. Without this the
    // default store would be copied into the gap and the next save would delete
    // the backup, losing all progress.
    std::string fileName = GetFileName();
    std::string backupName = fileName + ".bak";
    // Another program's save moves the file aside too, for a moment.
    win32::SaveLock lock(fileName);
    if (FileExists(fileName) || !FileExists(backupName))
        return false;
    XmlDocument::RestoreInterruptedSave(fileName);
    if (!FileExists(fileName))
        return false;
    GetLog().WriteInfo(fileName + " was missing and has been restored from " + backupName, "blue");
    return true;
}

void PermanentStorage::PrepareFile(const std::string& defaultFileName)
{
    // Programs started together, one per screen, share the store: one copies
    // the default store while the other waits, then finds it; and no save of
    // a program already running goes on meanwhile.
    std::string fileName = GetFileName();
    win32::SaveLock lock(fileName);
    RestoreFromBackup();
    // An existing store file, readable or not, is kept.
    _copyFailure.clear();
    if (FileExists(fileName))
        return;

    // Copied as a save writes, through the same steps: a first start stopped
    // during a plain copy would leave a short store file that no later start
    // can read. Under the other name a stopped copy is only a leftover, copied
    // over at the next start. A copy that fails leaves no store file, which
    // Load then reports.
    std::string newName = fileName + ".new";
    auto remember = [&](const std::string& what, int error) {
        _copyFailure = "The default store " + defaultFileName + " could not be " + what + ": " +
                       (error != 0 ? std::strerror(error) : "the step failed");
    };
    if (XmlDocument::SaveStepFails(XmlDocument::SAVE_WRITE_NEW)) {
        remember("copied to " + newName, 0);
        win32::DeleteFile(newName);
        return;
    }
    errno = 0;
    if (!win32::CopyFile(defaultFileName, newName, false)) {
        remember("copied to " + newName, errno);
        win32::DeleteFile(newName);
        return;
    }
    // The rename must not reach the disk before the content does.
    if (XmlDocument::SaveStepFails(XmlDocument::SAVE_FLUSH_NEW) || !win32::FlushFileToDisk(newName)) {
        win32::DeleteFile(newName);
        lock.Release();
        REPORT_ERROR("Could not flush " + newName + " to disk");
        return;
    }
    // Never replaces: a store file that appeared meanwhile is kept.
    errno = 0;
    if (XmlDocument::SaveStepFails(XmlDocument::SAVE_RENAME_NEW) || !win32::MoveFile(newName, fileName)) {
        remember("moved from " + newName + " to " + fileName, errno);
        win32::DeleteFile(newName);
        return;
    }
    if (!XmlDocument::SaveStepFails(XmlDocument::SAVE_FLUSH_FOLDER))
        win32::FlushFolderOfFile(fileName);
}

void PermanentStorage::ReadFile(const std::string& fileName)
{
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    ObjectWeakPointer<XmlElement> storageXml = document->GetRootElement();
    // Each refusal ends with the element's place, which names the file.
    ASSERT_TEXT(storageXml->NameRef() == "Storage",
                "the root element is <" + storageXml->NameRef() + ">, not <Storage>" + storageXml->Place());

    _globals.LoadFromXml(storageXml->GetFirstChildElement("Globals"));

    for (ObjectWeakPointer<XmlElement> playerXml = storageXml->GetFirstChildElement("Player"); playerXml != NULL;
         playerXml = playerXml->GetNextElement("Player")) {
        std::string playerName = playerXml->GetStringAttribute("name");
        if (playerName.empty()) {
            // Written by earlier versions for the values set while no player
            // was active: kept as such, never a player.
            ASSERT_TEXT(_unnamedVariables.IsEmpty(),
                        "the store lists the player without a name twice" + playerXml->Place());
            _unnamedVariables.LoadFromXml(playerXml);
            continue;
        }
        ASSERT_TEXT(_players.find(playerName) == _players.end(),
                    "the store lists the player \"" + playerName + "\" twice" + playerXml->Place());
        _players[playerName].LoadFromXml(playerXml);
    }

    ObjectWeakPointer<XmlElement> activeXml = storageXml->GetFirstChildElement("ActivePlayer");
    if (activeXml != NULL) {
        _activePlayerName = activeXml->GetStringAttribute("name");
        // A byte changed in a player's name leaves the active player without
        // the data the file holds for it: it would start afresh unseen.
        if (!_activePlayerName.empty() && !_players.empty() && _players.count(_activePlayerName) == 0)
            GetLog().WriteTitledError("Warning", fileName + ": the active player \"" + _activePlayerName +
                                                     "\" is none of the players the file lists (" +
                                                     ListedPlayers(_players) + "); it starts without their data" +
                                                     activeXml->Place());
    }

    WarnOfSkippedElements(fileName, storageXml);
}

std::string PermanentStorage::TryReadFile(const std::string& fileName)
{
    std::string activePlayerName = _activePlayerName;
    std::string failure;
    try {
        AssertionThrowScope scope;
        ReadFile(fileName);
    } catch (const AssertionFailedException& exception) {
        failure = exception.GetText();
    }
    if (!failure.empty()) {
        _globals = PermanentVariableSet();
        _players.clear();
        _unnamedVariables = PermanentVariableSet();
        _activePlayerName = activePlayerName;
    }
    return failure;
}

namespace {

// The first of "name.damaged", "name.damaged.1", ... that does not exist, so
// that an earlier damaged file is never overwritten; "" when all are taken.
std::string FreeDamagedName(const std::string& fileName)
{
    const int MAX_DAMAGED_FILES = 1000;
    std::string name = fileName + ".damaged";
    for (int i = 1; FileExists(name); ++i) {
        if (i > MAX_DAMAGED_FILES)
            return "";
        name = fileName + ".damaged." + std::to_string(i);
    }
    return name;
}

} // namespace

bool PermanentStorage::LoadBackupInPlaceOf(const std::string& fileName, const std::string& failure)
{
    std::string backupName = fileName + ".bak";
    if (!FileExists(fileName) || !FileExists(backupName))
        return false;
    std::string activePlayerName = _activePlayerName;
    if (!TryReadFile(backupName).empty())
        return false;

    // The next save moves the store file over the backup: the damaged file must
    // be gone from that name first, or the good backup would be lost.
    std::string damagedName = FreeDamagedName(fileName);
    // The reason is taken right after the step that failed: the look for the
    // file afterwards changes errno.
    errno = 0;
    bool setAside = !damagedName.empty() && win32::MoveFile(fileName, damagedName);
    int error = errno;
    if (setAside) {
        errno = 0;
        XmlDocument::RestoreInterruptedSave(fileName);
        error = errno;
        setAside = FileExists(fileName);
    }
    if (!setAside) {
        std::string reason = error != 0 ? std::strerror(error) : "no free name";
        GetLog().WriteTitledError("WARNING", "The store file " + fileName +
                                                 " cannot be read and could not be set aside for its good backup " +
                                                 backupName + ": " + reason);
        _globals = PermanentVariableSet();
        _players.clear();
        _unnamedVariables = PermanentVariableSet();
        _activePlayerName = activePlayerName;
        return false;
    }
    GetLog().WriteInfo("The store file " + fileName + " could not be read; it was kept as " + damagedName +
                           " and the store was loaded from its backup " + backupName + ", which is now " + fileName +
                           ". What was wrong:\n" + failure,
                       "blue");
    return true;
}

void PermanentStorage::Load()
{
    ASSERT(!_isLoaded);
    // Read while no other program saves: the file is missing for a moment
    // during a save.
    std::string fileName = GetFileName();
    win32::SaveLock lock(fileName);
    RestoreFromBackup();

    // Whatever is wrong with the file, the report names it; what was read of it
    // is dropped, and the file stays as it is unless a good backup replaces it.
    std::string failure = TryReadFile(fileName);
    if (!failure.empty() && LoadBackupInPlaceOf(fileName, failure))
        failure.clear();
    if (!failure.empty()) {
        // The reader's own reports already say "in file ..."; name it only once.
        std::string headline = "Cannot read the store file";
        if (failure.find(fileName) == std::string::npos)
            headline += " " + fileName;
        // A first start in a folder that cannot be written: the missing file
        // is only the consequence.
        if (!_copyFailure.empty() && !FileExists(fileName))
            headline = _copyFailure + "\n\n" + headline;
        lock.Release();
        REPORT_ERROR(headline + "\n\n" + failure);
        return;
    }
    _isLoaded = true;
}

void PermanentStorage::Save()
{
    ASSERT(_isLoaded);

    ObjectSmartPointer<XmlElement> storageXml(new XmlElement("Storage"));
    ObjectSmartPointer<XmlElement> globalsXml(new XmlElement("Globals"));
    _globals.WriteToXml(globalsXml);
    storageXml->AddChildNode(globalsXml);

    // The values set while no player was active are kept in the file as they
    // always were, under the empty name, but only when there are any.
    auto writePlayer = [&storageXml](const std::string& name, const PermanentVariableSet& variables) {
        ObjectSmartPointer<XmlElement> playerXml(new XmlElement("Player"));
        playerXml->SetAttribute("name", name);
        variables.WriteToXml(playerXml);
        storageXml->AddChildNode(playerXml);
    };
    if (!_unnamedVariables.IsEmpty())
        writePlayer("", _unnamedVariables);
    for (const auto& player : _players)
        writePlayer(player.first, player.second);

    ObjectSmartPointer<XmlElement> activeXml(new XmlElement("ActivePlayer"));
    activeXml->SetAttribute("name", _activePlayerName);
    storageXml->AddChildNode(activeXml);

    ObjectSmartPointer<XmlDocument> document(new XmlDocument(storageXml));
    document->Save(GetFileName());
}

void PermanentStorage::Commit()
{
    TimePauser pauser;
    ASSERT(_isLoaded);
    PlayerChangeServer::NotifyBeforePlayerChange();
    Save();
    PlayerChangeServer::NotifyAfterPlayerChange();
}

void PermanentStorage::Unload()
{
    _isLoaded = false;
    _copyFailure.clear();
    _globals = PermanentVariableSet();
    _players.clear();
    _unnamedVariables = PermanentVariableSet();
    _activePlayerName.clear();
}
