/*
 * Lets code deep inside a call end it by throwing an exception that already holds the refusal to
 * send. The back end catches it outside the transaction, so the call's writes are rolled back
 * before the answer is built from its fields.
 */
#pragma once
// A call the local back end refuses: the HTTP status and the error name,
// number and message that the answer's error form carries. Each refusal has
// one maker here, so that a name always goes with the same number.
#include <stdexcept>
#include <string>

namespace bm {

// Being a std::runtime_error, it must be caught ahead of std::exception, or the refusal would go
// out as a general server error. The message is what() and reaches the client as errorMessage.
struct BackendFault : std::runtime_error {
    BackendFault(int status, std::string name, int number, const std::string& message)
        : std::runtime_error(message), httpStatus(status), error(std::move(name)), errorCode(number) {}
    // Sent both as the HTTP status and as "code" in the body. It can be changed after
    // construction: the server's error handler puts in the status it had already chosen.
    int httpStatus;
    std::string error;
    int errorCode;

    static BackendFault InvalidParams(const std::string& message) { return {400, "InvalidParams", 1000, message}; }
    static BackendFault AccountNotFound(const std::string& message) { return {400, "AccountNotFound", 1001, message}; }
    static BackendFault InvalidTitleId(const std::string& message) { return {400, "InvalidTitleId", 1004, message}; }
    static BackendFault LinkedIdentifierAlreadyClaimed(const std::string& message) {
        return {400, "LinkedIdentifierAlreadyClaimed", 1012, message};
    }
    static BackendFault AccountNotLinked(const std::string& message) {
        return {400, "AccountNotLinked", 1014, message};
    }
    static BackendFault InvalidFacebookToken(const std::string& message) {
        return {400, "InvalidFacebookToken", 1013, message};
    }
    static BackendFault InvalidDisplayName(const std::string& message) {
        return {400, "InvalidDisplayName", 1058, message};
    }
    // Used when a call that needs a session brings no ticket; a ticket that matches no player gets
    // InvalidSessionTicket. Both are 401, so only the name and number differ.
    static BackendFault NotAuthenticated(const std::string& message) {
        return {401, "NotAuthenticated", 1074, message};
    }
    static BackendFault InvalidSessionTicket(const std::string& message) {
        return {401, "InvalidSessionTicket", 1100, message};
    }
    static BackendFault ServiceUnavailable(const std::string& message) {
        return {503, "ServiceUnavailable", 1123, message};
    }
    static BackendFault RequestTooLarge(const std::string& message) { return {413, "RequestTooLarge", 1133, message}; }
    static BackendFault StatisticNotFound(const std::string& message) {
        return {400, "StatisticNotFound", 1135, message};
    }
    static BackendFault APINotFound(const std::string& message) { return {404, "APINotFound", 1134, message}; }
    static BackendFault InternalServerError(const std::string& message) {
        return {500, "InternalServerError", 1110, message};
    }
};

} // namespace bm
