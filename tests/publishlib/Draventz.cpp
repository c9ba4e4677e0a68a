// A stand-in for the outside publishing library: its five exports record each
// call and answer what the test set. The Test* exports let the test read and
// steer it; the test keeps the library loaded so that the record outlives the
// view's own load and unload of it.
#include <cstdint>
#include <string>

namespace
{
int gAnswer = 0;
int gCalls = 0;
std::string gExport;
std::string gFolder;
void* gOwner = nullptr;
void* gInstance = nullptr;

std::int32_t Record(const char* name, void* owner, const char* folder, void* instance)
{
    ++gCalls;
    gExport = name;
    gFolder = folder ? folder : "(null)";
    gOwner = owner;
    gInstance = instance;
    return gAnswer;
}
} // namespace

extern "C" {
std::int32_t CorvellTrialPublish(void* owner, const char* folder, void* instance)
{
    return Record("CorvellTrialPublish", owner, folder, instance);
}
std::int32_t CorvellPublishSite(void* owner, const char* folder, void* instance)
{
    return Record("CorvellPublishSite", owner, folder, instance);
}
std::int32_t CorvellUpdateSite(void* owner, const char* folder, void* instance)
{
    return Record("CorvellUpdateSite", owner, folder, instance);
}
std::int32_t CorvellUpdateAccount(void* owner, const char* folder, void* instance)
{
    return Record("CorvellUpdateAccount", owner, folder, instance);
}
std::int32_t CorvellCloseAccount(void* owner, const char* folder, void* instance)
{
    return Record("CorvellCloseAccount", owner, folder, instance);
}

void TestReset(int answer)
{
    gAnswer = answer;
    gCalls = 0;
    gExport.clear();
    gFolder.clear();
    gOwner = nullptr;
    gInstance = nullptr;
}
int TestCallCount()
{
    return gCalls;
}
const char* TestLastExport()
{
    return gExport.c_str();
}
const char* TestLastFolder()
{
    return gFolder.c_str();
}
void* TestLastOwner()
{
    return gOwner;
}
void* TestLastInstance()
{
    return gInstance;
}
}
