#pragma once
// The session's statements, as the session's code sends them: the host's
// session rows read and consumed at the hand-over, the set-up of a
// connection of the module's own (role, NLS parameters, company), and the
// utility routines' reads (company name and logo, current user and company,
// the server's clock). Widget-free, so that the plant database's tests run
// these very texts on each engine.
//
// The key lookups (BuscaValor) and the next key of a sequence
// (ProximoSequencial) are composed from the caller's names at run time and
// have no fixed text here.

#include <QString>
#include <QStringList>

namespace sessao::sql {

// The host's session rows ("*BDE*" + parameter name), in the host's order.
inline QString sessionParameters()
{
    return QStringLiteral("select * from orvek.orvek_session where name like '*BDE*%' order by n_value");
}

// Deletes the host's session rows once they were read.
inline QString consumeSessionParameters()
{
    return QStringLiteral("delete orvek.orvek_session where name like '*BDE*%'");
}

// Enables the module's role; the password is bound to :senha, never written
// into the text.
inline QString setRole()
{
    return QStringLiteral("SET ROLE ORVEK_USER IDENTIFIED BY :senha");
}

// The plant's date and number formats for the session.
inline QString nlsParameters()
{
    return QStringLiteral("BEGIN ORVEK.SET_NLS_PARAMETERS; END;");
}

// Makes :empresa the session's company.
inline QString setCompany()
{
    return QStringLiteral("BEGIN ORVEK.PKG_ORVEK.SET_EMPRESA(:empresa); END;");
}

// The name (NOME) of company :empresa.
inline QString companyName()
{
    return QStringLiteral("select RAZAO_SOCIAL NOME from ORVEK_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
}

// The logo (LOGOTIPO) of the session's company.
inline QStringList companyLogo()
{
    return {
        QStringLiteral("SELECT LOGOTIPO FROM ORVEK_FIS.EMPRESA"),
        QStringLiteral(" WHERE CODIGO_EMPRESA = ORVEK.PKG_ORVEK.GET_EMPRESA"),
    };
}

// The database user of the connection (USER).
inline QString currentUser()
{
    return QStringLiteral("select user \"USER\" from dual");
}

// The session's company (EMPRESA).
inline QString currentCompany()
{
    return QStringLiteral("select ORVEK.PKG_ORVEK.Get_Empresa EMPRESA from dual");
}

// The server's date and time (Data).
inline QString serverClock()
{
    return QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
}

}   // namespace sessao::sql
