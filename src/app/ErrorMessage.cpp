#include "app/ErrorMessage.h"

#include "model/Errors.h"

std::string WithFullStop(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned so that the bytes of a UTF-8 character sort after '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

std::string ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NodeFileError& e) {
        // The reader tells the fault alone; the box names the file.
        return WithFullStop(e.WithFile());
    } catch (const std::exception& e) {
        return WithFullStop(e.what());
    } catch (...) {
        return {};
    }
}
