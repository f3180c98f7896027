#pragma once
// A system library opened by its file name while the program runs, and the entry points looked
// up in it: all of them or none. A library kept stays open for the rest of the process.
#include <string>

namespace engine {

class RuntimeLibrary {
public:
    // Opens `file`; false, with the loader's reason in `why`, when it cannot be.
    bool Open(const char* file, std::string& why);
    // Points `fn` at the entry point `name` (null when the library lacks it; Keep then says so).
    template <class Fn>
    void Find(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(symbol(name));
    }
    // True when every entry point looked for was found; otherwise the library is closed again
    // and `why` lists what it lacks.
    bool Keep(std::string& why);

private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string file_, missing_;
};

}  // namespace engine
