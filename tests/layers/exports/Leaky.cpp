// A library built with default visibility that shows what the engine's must
// not: functions, a class and a template instance of the engine's own parts,
// beside names the drivers export on purpose, and only one of the C entry
// points of dbengine.h here.

#include <string>

namespace data::oracle {

struct Token {
    int kind = 0;
};

int tokenCount(const char* sql)
{
    return sql ? int(std::string(sql).size()) : 0;
}

}   // namespace data::oracle

namespace data::sqlite {

class Statement {
public:
    virtual ~Statement();
    virtual int step() { return 0; }
};
Statement::~Statement() = default;

// The same name as one the engine exports on purpose.
void registerIndexFunctions(void*) {}

}   // namespace data::sqlite

namespace data::postgres {

// The same name as a class the engine exports on purpose, members and type
// information included.
class PostgresConnection {
public:
    virtual ~PostgresConnection();
    int run(const data::oracle::Token& token) { return token.kind; }
};
PostgresConnection::~PostgresConnection() = default;

}   // namespace data::postgres

int runOnce()
{
    data::postgres::PostgresConnection c;
    return c.run({});
}

// A template of ours instantiated on an internal type.
template <typename T>
struct Box {
    T value;
    T get() const;
};
template <typename T>
T Box<T>::get() const
{
    return value;
}
template struct Box<data::oracle::Token>;

// A public function of the engine.
namespace data {
int publicFunction()
{
    return 1;
}
}   // namespace data

extern "C" int dbengine_open(const char*, const char*, const char*, const char*, void** out)
{
    *out = nullptr;
    return 0;
}
