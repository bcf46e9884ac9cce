#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/store/PermanentValueListener.h"
#include "game/storage/store/PermanentVariableSet.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <map>
#include <set>
#include <string>

// The one store of typed variables: the global ones and one set per player, of
// which one is active ("local" variables are the active player's). Read once at
// start from Storage.xml in the data folder; written back only by Commit.
// Names that begin with "temp:" live only while the program runs.
class PermanentStorage {
public:
    static void SetGlobalInt(const std::string& name, int value);
    static void SetGlobalBool(const std::string& name, bool value);
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalString(const std::string& name, const std::string& value);
    static int GetGlobalInt(const std::string& name);
    static bool GetGlobalBool(const std::string& name);
    static float GetGlobalFloat(const std::string& name);
    static std::string GetGlobalString(const std::string& name);
    static int GetGlobalIntOrDef(const std::string& name, int defaultValue);
    static bool GetGlobalBoolOrDef(const std::string& name, bool defaultValue);
    static float GetGlobalFloatOrDef(const std::string& name, float defaultValue);
    static std::string GetGlobalStringOrDef(const std::string& name, const std::string& defaultValue);
    static bool IsGlobalNameDefined(const std::string& name);
    static void UndefGlobalName(const std::string& name);
    // The store's own tree: a caller that changes it changes the stored value.
    static ObjectWeakPointer<XmlElement> GetGlobalXml(const std::string& name);

    static void SetLocalInt(const std::string& name, int value);
    static void SetLocalBool(const std::string& name, bool value);
    static void SetLocalFloat(const std::string& name, float value);
    static void SetLocalString(const std::string& name, const std::string& value);
    static int GetLocalInt(const std::string& name);
    static bool GetLocalBool(const std::string& name);
    static float GetLocalFloat(const std::string& name);
    static std::string GetLocalString(const std::string& name);
    static int GetLocalIntOrDef(const std::string& name, int defaultValue);
    static bool GetLocalBoolOrDef(const std::string& name, bool defaultValue);
    static float GetLocalFloatOrDef(const std::string& name, float defaultValue);
    static std::string GetLocalStringOrDef(const std::string& name, const std::string& defaultValue);
    static bool IsLocalNameDefined(const std::string& name);
    static void UndefLocalName(const std::string& name);
    // The store shares the caller's tree.
    static void SetLocalXml(const std::string& name, ObjectSmartPointer<XmlElement> value);
    static ObjectWeakPointer<XmlElement> GetLocalXml(const std::string& name);
    static ObjectWeakPointer<XmlElement> GetLocalXmlOrDef(const std::string& name,
                                                          ObjectSmartPointer<XmlElement> defaultValue);

    static void AddGlobalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener);
    static void RemoveGlobalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener);
    static void AddLocalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener);
    static void RemoveLocalListener(const std::string& name, ObjectWeakPointer<PermanentValueListener> listener);

    // The active player's set, created (empty) when the active name has none
    // yet. While no player is active (the empty name, as at a first start)
    // the local values live in a set of their own that is no player: never
    // listed, never existing, never made a player by any name.
    static PermanentVariableSet& GetActivePlayerVariables();

    // Players. Changing the active player ends every registration with the old
    // player's values and tells the PlayerChangeServer before and after. A
    // player always has a name: the empty one is refused.
    static std::string GetActivePlayerName();
    static bool DoesPlayerExist(const std::string& name);
    static std::set<std::string> GetAllPlayerNames();
    static void SetActivePlayer(const std::string& playerName);
    static void CreatePlayer(const std::string& playerName);
    static void RenamePlayer(const std::string& oldName, const std::string& newName);
    static void DeletePlayer(const std::string& playerName);
    static void DeleteInactivePlayers();
    // Copies the active player, through the text forms, to the name + suffix.
    static void BackupActivePlayer(const std::string& suffix);

    // The data folder path + "Storage.xml".
    static std::string GetFileName();
    // Reads the store file, once per run. A store file that cannot be read while
    // its backup can is set aside under a ".damaged" name and the backup becomes
    // the store, which the log tells. Without a good backup the file is reported
    // with its name and left as it is; when the default store could not be
    // copied in first, the report says that and why.
    static void Load();
    // Writes the store file with the safe save; only Commit calls it.
    static void Save();
    // Lets every per-player object write its state into the store, then saves.
    static void Commit();
    static bool IsLoaded();

    // Start-up, before Load: when an interrupted save left the store file missing
    // but its backup in place, the backup becomes the store file again. Answers
    // whether it did.
    static bool RestoreFromBackup();
    // Start-up: restores an interrupted save, then copies the default store to
    // the store file when there is still none (never overwriting one). The copy
    // is written and moved into place as XmlDocument::Save writes, through its
    // steps from SAVE_WRITE_NEW on, so a stopped copy leaves no store file.
    // PrepareFile, Load and the saves hold the store's SaveLock: programs
    // started together (one per screen) take turns on one store file.
    static void PrepareFile(const std::string& defaultFileName);

    // Back to the state before Load: empty sets, no active player, not loaded.
    // Every registration with a stored value ends.
    static void Unload();

private:
    static PermanentVariableSet& Globals();
    static PermanentVariableSet& Locals();
    static void ReleaseActivePlayerListeners();
    static void ReadFile(const std::string& fileName);
    // ReadFile under a throw scope: the failure's text, or "" when it was read.
    // What was read of a failing file is dropped.
    static std::string TryReadFile(const std::string& fileName);
    // Load's way past a damaged store file: whether the backup was loaded.
    static bool LoadBackupInPlaceOf(const std::string& fileName, const std::string& failure);

    // Why PrepareFile could not copy the default store, for Load's report.
    static std::string& _copyFailure;

    static bool _isLoaded;
    static PermanentVariableSet& _globals;
    static std::map<std::string, PermanentVariableSet>& _players;
    static std::string& _activePlayerName;
    // The local values while no player is active.
    static PermanentVariableSet& _unnamedVariables;
};
