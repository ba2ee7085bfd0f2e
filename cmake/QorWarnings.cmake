# Warnings every target of ours builds with. The build is warning-clean; CI turns them into errors.
option(QOR_WERROR "Treat warnings as errors" OFF)

function(qor_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
