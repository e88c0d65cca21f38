#include "cleaners/RunningProductPrompt.h"

#include "cleanup/RunningProduct.h"

namespace sorvex {

std::string RunningProductText(const ProductProgram& program) {
    std::string text = "检测到";
    text += program.productName;
    text += "正在运行，清理前请先关闭";
    text += program.productName;
    text += "！\r\n关闭后请点击“重试”继续清理，点击“取消”放弃本次清理。";
    return text;
}

bool AskUntilClosed(Services& sys, WindowOwner owner, std::string_view installFolder, const ProductProgram& program) {
    while (IsRunningFrom(sys, sys, installFolder, program.fileName)) {
        const MessageAnswer answer =
            sys.messageBox(owner, RunningProductText(program), kRunningProductCaption, MessageButtons::RetryCancel);
        if (answer != MessageAnswer::Retry) return false;
    }
    return true;
}

}  // namespace sorvex
