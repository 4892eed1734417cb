#pragma once
// The fields of ConfigRecord in their order, as one list, so that whatever
// walks the whole record (the comparison, the cache's record image) names
// every field once: CONFIG_RECORD_FIELDS(X) expands X(name) per field.

#define CONFIG_RECORD_FIELDS(X) \
  X(build_date) X(build_time) X(record_size) X(main_source) X(main_file) X(cache_file) X(help_source) \
  X(help_compiled) X(keys_source) X(language_source) X(language_compiled) X(groups_source) X(groups_compiled) \
  X(charsets_compiled) X(disp_margin_given) X(spare_margin) X(quote_margin_copy) X(key_bindings) X(key_macros) \
  X(addressbook_add) X(address_macros) X(reader_extra_dir) X(aux_number) X(aka_list) X(aka_match_rules) \
  X(auto_echoid_mode) X(copy_direct) X(copy_area_target) X(copy_add_area_line) X(exclude_patterns) \
  X(group_by_area_group) X(freq_direct) X(filerequest_area) X(include_patterns) X(email_patterns) \
  X(news_patterns) X(arealist_width) X(arealist_format) X(arealist_sort) X(arealist_count_new) X(area_dir) \
  X(pmscan_patterns) X(pmscan_exclude) X(pmscan_include) X(readonly_mode) X(echo_aliases) X(reply_direct) \
  X(reply_area) X(scan_patterns) X(scan_exclude) X(scan_include) X(scan_sort) X(start_area) X(area_type_rank) \
  X(copy_area) X(attach_dir) X(attr_attach) X(attr_cc) X(attr_receipt) X(attr_echo) X(attr_email) \
  X(attr_filerequest) X(attr_local) X(attr_net) X(attr_news) X(bsetting_number) X(beep_personal) \
  X(cc_list_mode) X(colours) X(confirm_file) X(confirm_receipt_mode) X(random_text_dir) X(crosspost_mode) \
  X(ctlinfo_echo) X(ctlinfo_email) X(ctlinfo_local) X(ctlinfo_net) X(ctlinfo_news) X(disp_area_number) \
  X(disp_attach_size) X(hdr_date_pos) X(hdr_date_len) X(hdr_name_pos) X(hdr_name_len) X(hdr_node_pos) \
  X(hdr_node_len) X(list_cursor_pos) X(disp_margin) X(disp_msg_size) X(tab_size) X(spawn_parameter) \
  X(event_sounds) X(extutil_options) X(external_utils) X(ezycom_msgbase_dir) X(ezycom_userbase_dir) \
  X(ezycom_user_number) X(msg_lastread_name) X(msg_default_format) X(fidouser_file) X(msg_user_number) \
  X(file_aliases) X(fextra_text) X(force_template) X(archive_exts) X(freq_routes) X(freq_flags) X(gif_names) \
  X(gif_spare) X(gif_dir) X(yelvbase_dir) X(yelvbase_user_dir) X(yelvbase_user_number) X(home_dir) \
  X(hoption_value) X(stylecode_hide) X(hudson_dir) X(hudson_size_limit) X(hudson_user_dir) \
  X(hudson_user_number) X(import_begin) X(import_end) X(inbound_dir) X(import_file) X(intense) \
  X(internet_address) X(msgid_domain) X(gate_name) X(gate_address) X(internet_msgid) X(rfc_headers_plain) \
  X(nntp_server) X(smtp_server) X(pop3_host) X(pop3_user) X(pop3_password) X(inv_origin_find) X(inv_origin_put) \
  X(inv_seenby_find) X(inv_seenby_put) X(inv_tearline_find) X(inv_tearline_put) X(jam_dir) X(keyboard_poll) \
  X(keyboard_stack) X(extra_kludges) X(extra_language_file) X(log_path) X(log_style) X(mailing_lists) \
  X(path_map) X(marked_or_current) X(msglist_date) X(msglist_fast) X(msglist_first) X(msglist_preview) \
  X(msglist_wide_subject) X(names_file) X(netname) X(nickname) X(nodelist_dir) X(fd_nodelist_dir) \
  X(v7_nodelist_dir) X(organization_text) X(origins) X(origin_current) X(outbound_dir) X(output_file) \
  X(swap_mode) X(path_report_file) X(pcboard_mode) X(pcboard_dir) X(pcboard_user_number) X(personal_mail_flags) \
  X(area_sound) X(printer_device) X(printer_init) X(print_page_lines) X(print_margin) X(printer_reset) \
  X(quotebuf_file) X(quotebuf_mode) X(quote_chars) X(quote_margin) X(quote_string) X(quote_wrap) \
  X(ra2_userbase) X(reply_link_direct) X(reply_scan_full) X(robot_names) X(blanker_seconds) X(blanker_show) \
  X(screen_cols) X(screen_rows) X(palette) X(palette_set) X(screen_mode) X(screen_spare) X(search_default) \
  X(sem_netmail) X(sem_echomail) X(sem_exportlist) X(sem_markareas) X(sem_scan_all) X(sem_scan_list) \
  X(sem_scan_12) X(sem_pmscan_all) X(sem_pmscan_list) X(sem_pmscan_12) X(sem_qwk_import) X(sem_qwk_export) \
  X(sem_soup_import) X(sem_soup_export) X(sem_exit) X(sem_poll_seconds) X(file_share_mode) X(sound_dir) \
  X(soup_bad_area) X(soup_email_area) X(internet_margin) X(soup_export_dir) X(soup_import_dir) \
  X(soup_newsgroups_file) X(soup_replylinker) X(reply_to_default) X(soup_toss_log) X(squish_free_mode) \
  X(squish_scan) X(squish_user_number) X(squish_user_dir) X(statusline_help) X(stylecode_punct) \
  X(stylecode_stops) X(swap_dir) X(taglines) X(tagline_current) X(tagline_char) X(tagline_file) \
  X(tagline_support) X(tearline_text) X(templates) X(template_current) X(template_match) X(template_dir) \
  X(temp_dir) X(timeout) X(timeout_spare) X(timezone_offset) X(twit_mode) X(twit_names) X(twit_subjects) \
  X(uarea_switch) X(use_intl) X(userlist_file) X(user_names) X(username_current) X(user_dir) X(view_hidden) \
  X(view_kludges) X(view_quotes) X(whoto_name) X(wildcat_user_number) X(charset_tables) X(escape_tables) \
  X(export_charset) X(import_charset) X(local_charset) X(charset_dir) X(zonegate) X(switch_bytes) X(tail_spare)
