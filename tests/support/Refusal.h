#pragma once
// The database error a piece of work ends with; the test fails when the
// work ends without one.
//
//   const data::DatabaseError e = test::refusalOf([&] { c.execute(...); });

#include "data/Errors.h"

#include <QTest>
#include <functional>

namespace test {

inline data::DatabaseError refusalOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const data::DatabaseError& e) {
        return e;
    }
    QTest::qFail("nothing was refused", __FILE__, __LINE__);
    return data::DatabaseError(QString());
}

}   // namespace test
