#pragma once
// Contract of every module with persistent state.
namespace kit {

class ISave {
public:
    virtual ~ISave() = default;
    /// Writes the module's changed state to the save store.
    virtual void Save() = 0;
};

}  // namespace kit
