# The forms of the product's identity (the top CMakeLists.txt declares it) that the code, the
# plug-in's definitions and the bundle take:
#   ZUN_VERSION_CODE       the version as the framework numbers it, 0xMMmmpp
#   ZUN_MAKER_CODE_NUMBER  the four-character codes as 32-bit numbers, first character in the
#   ZUN_PRODUCT_CODE_NUMBER   most significant byte
#   ZUN_WEB_HOST           the maker's web server
#   ZUN_AAX_IDENTIFIER     the effect's reverse-domain identifier: maker's domain, product name
#   ZUN_UPDATE_TAG         the name of the update feed and of its root element
function(zun_four_character_code code result)
    string(LENGTH "${code}" length)
    if(NOT length EQUAL 4)
        message(FATAL_ERROR "a four-character code has four characters, not \"${code}\"")
    endif()
    string(HEX "${code}" hex)
    set(${result} "0x${hex}" PARENT_SCOPE)
endfunction()

math(EXPR ZUN_VERSION_CODE
     "(${PROJECT_VERSION_MAJOR} << 16) | (${PROJECT_VERSION_MINOR} << 8) | ${PROJECT_VERSION_PATCH}"
     OUTPUT_FORMAT HEXADECIMAL)
zun_four_character_code("${ZUN_MAKER_CODE}" ZUN_MAKER_CODE_NUMBER)
zun_four_character_code("${ZUN_PRODUCT_CODE}" ZUN_PRODUCT_CODE_NUMBER)

string(TOLOWER "${PROJECT_NAME}" zun_lower_name)
string(TOLOWER "${ZUN_MAKER}" zun_lower_maker)
string(REPLACE "." ";" zun_domain_labels "${ZUN_MAKER_DOMAIN}")
list(REVERSE zun_domain_labels)
list(JOIN zun_domain_labels "." zun_reverse_domain)

set(ZUN_WEB_HOST "www.${ZUN_MAKER_DOMAIN}")
set(ZUN_AAX_IDENTIFIER "${zun_reverse_domain}.${zun_lower_name}")
set(ZUN_UPDATE_TAG "${zun_lower_maker}_${zun_lower_name}")
