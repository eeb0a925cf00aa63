#pragma once

#include <string>
#include <vector>

#include "nif/NiObject.h"

namespace nif {

class NiExtraData;
class NiTimeController;

// Base of blocks with a name, extra data and controllers.
class NiObjectNET : public NiObject {
    NIF_DECLARE_TYPE(NiObjectNET)
public:
    void Sync(NifStream& s) override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // `Controller`: the first controller of the chain.
    Ref<NiTimeController> GetController() const { return controller_; }
    void SetController(Ref<NiTimeController> controller) { controller_ = std::move(controller); }

    // `Extra Data List` (10.0.1.0 and later), copied.
    std::vector<Ref<NiExtraData>> GetExtraDataList() const { return extraDataList_; }
    void SetExtraDataList(std::vector<Ref<NiExtraData>> list) { extraDataList_ = std::move(list); }
    void AddExtraData(Ref<NiExtraData> extra) { extraDataList_.push_back(std::move(extra)); }
    void ClearExtraDataList() { extraDataList_.clear(); }

    // `Extra Data`: head of the chain that files up to 4.2.2.0 store.
    Ref<NiExtraData> GetExtraData() const { return extraData_; }
    void SetExtraData(Ref<NiExtraData> head) { extraData_ = std::move(head); }

    // For a target of 10.0.1.0 or later: appends each block of the chain to
    // the end of `Extra Data List`, clearing its `Next Extra Data`, then
    // clears `Extra Data`. For older targets nothing changes.
    void ReformatExtraData(uint32_t targetVersion);

protected:
    // Fields a subclass stores before `Name` (the Skyrim shader type).
    virtual void SyncBeforeName(NifStream&) {}

private:
    std::string name_;
    Ref<NiExtraData> extraData_;
    std::vector<Ref<NiExtraData>> extraDataList_;
    Ref<NiTimeController> controller_;
};

} // namespace nif
