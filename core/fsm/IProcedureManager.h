#pragma once
// The procedure module as callers see it. T is a procedure class (derived from
// ProcedureBase); procedureType is the run-time type of such a class.
#include <typeindex>

namespace GameFramework {

class ProcedureBase;

class IProcedureManager {
public:
    virtual ~IProcedureManager() = default;

    // The current procedure, or null before the first start.
    virtual ProcedureBase* CurrentProcedure() const = 0;
    // Scaled seconds since the current procedure was entered (0 before the first start).
    virtual float CurrentProcedureTime() const = 0;

    template <class T>
    void StartProcedure() {
        StartProcedure(typeid(T));
    }
    virtual void StartProcedure(std::type_index procedureType) = 0;
    template <class T>
    bool HasProcedure() const {
        return HasProcedure(typeid(T));
    }
    virtual bool HasProcedure(std::type_index procedureType) const = 0;
    template <class T>
    T* GetProcedure() const {
        return dynamic_cast<T*>(GetProcedure(typeid(T)));
    }
    virtual ProcedureBase* GetProcedure(std::type_index procedureType) const = 0;
};

}  // namespace GameFramework
