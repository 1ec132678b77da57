#!/usr/bin/perl
# A scripted SMSC for the tests of the SMS gateway library. Net::SMPP speaks
# the SMSC side, so the client's PDUs are decoded by code that is not ours.
#
# It listens on a free port of 127.0.0.1 and writes one JSON object a line
# to stdout: first {"event":"listening","port":N}, then one line for every
# PDU it receives. It reads commands, one JSON object a line, from stdin:
#   {"do":"deliver","from":"138...","to":"1065...","text":"..."}  a message
#       with "coding":N and "hex":"..." the octets go as they stand in that coding
#   {"do":"raw","hex":"..."}   bytes written to the bound client as they stand
#   {"do":"close"}             the bound client's connection is closed
#   {"do":"quit"}
# It ends when stdin closes.
#
# Options:
#   --system-id=ID --password=PW  the account (any when not given)
#   --bound                       every bind is refused as ESME_RALYBND
#   --silent                      connections are accepted, nothing is answered
#   --refuse=NUMBER               a submit to NUMBER gets ESME_RINVDSTADR (repeatable)
#   --receipt=NUMBER:STAT         a submit to NUMBER is followed by a receipt (repeatable)
#   --state=NUMBER:N              query_sm for a message to NUMBER answers state N (default 1)
#   --balance=N                   the vendor balance command answers N (else generic_nack)
#   --drop-at=N                   the Nth submit closes the connection unanswered
#   --mute-submits                submits are logged, never answered
#   --stall                       after the bind nothing more is read from the client,
#                                 which is flooded with enquire_link instead
use strict;
use warnings;
use Encode qw(decode encode);
use Getopt::Long;
use IO::Select;
use JSON::PP;
use Net::SMPP;
use POSIX qw(strftime);

my ($system_id, $password, $bound, $silent, $balance, $drop_at, $mute_submits, $stall);
my (@refuse, @receipt, @state);
GetOptions('system-id=s' => \$system_id, 'password=s' => \$password, 'bound' => \$bound,
           'silent' => \$silent, 'refuse=s' => \@refuse, 'receipt=s' => \@receipt,
           'state=s' => \@state, 'balance=i' => \$balance, 'drop-at=i' => \$drop_at,
           'mute-submits' => \$mute_submits, 'stall' => \$stall) or die "bad options\n";
my %refused = map { $_ => 1 } @refuse;
my %receipt_for = map { split /:/, $_, 2 } @receipt;
my %state_for = map { split /:/, $_, 2 } @state;

use constant VENDOR_BALANCE => 0x00010200;
use constant ESME_RALYBND => 0x05;
use constant ESME_RINVDSTADR => 0x0B;
use constant ESME_RINVPASWD => 0x0E;
use constant ESME_RINVSYSID => 0x0F;
use constant ESME_RINVMSGID => 0x0C;
use constant ESME_RINVCMDID => 0x03;

# A client that closes its connection is an event here, not a warning.
$SIG{__WARN__} = sub { warn @_ unless $_[0] =~ /premature eof/ };

my $json = JSON::PP->new->utf8->canonical;
$| = 1;
sub event { print $json->encode({@_}), "\n"; }

my $listen = Net::SMPP->new_listen('127.0.0.1', port => 0) or die "listen: $!\n";
event(event => 'listening', port => $listen->sockport);

my $select = IO::Select->new($listen, \*STDIN);
my ($client, $next_id, $input) = (undef, 0, '');
my ($submits, $stalled, $flood_seq, $flood) = (0, undef, 0, '');
my %destination_of;  # message id => number

sub text_of {
    my ($pdu) = @_;
    my $octets = length($pdu->{short_message} // '') ? $pdu->{short_message} : ($pdu->{message_payload} // '');
    return ($pdu->{data_coding} // 0) == 8 ? decode('UTF-16BE', $octets) : $octets;
}

sub deliver {
    my ($cli, %args) = @_;
    if (defined $args{hex}) {
        $cli->deliver_sm(source_addr => $args{from}, destination_addr => $args{to},
                         data_coding => $args{coding} // 0, short_message => pack('H*', $args{hex}), async => 1);
        return;
    }
    my $octets = encode('UTF-16BE', $args{text});
    my @body = length($octets) > 140 ? (short_message => '', message_payload => $octets)
                                     : (short_message => $octets);
    $cli->deliver_sm(source_addr => $args{from}, destination_addr => $args{to},
                     data_coding => 8, esm_class => $args{esm_class} // 0, @body, async => 1);
}

sub receipt {
    my ($cli, $id, $to, $stat) = @_;
    my $now = strftime('%y%m%d%H%M', localtime);
    my $text = "id:$id sub:001 dlvrd:001 submit date:$now done date:$now stat:$stat err:000 text:";
    $cli->deliver_sm(source_addr => $to, destination_addr => '', data_coding => 0, esm_class => 4,
                     short_message => $text, async => 1);
}

sub handle {
    my ($cli, $pdu) = @_;
    my $cmd = $pdu->{cmd};
    if ($cmd == Net::SMPP::CMD_bind_transceiver || $cmd == Net::SMPP::CMD_bind_transmitter
        || $cmd == Net::SMPP::CMD_bind_receiver) {
        event(event => 'bind', command => $pdu->explain_cmd, system_id => $pdu->{system_id},
              password => $pdu->{password}, system_type => $pdu->{system_type},
              interface_version => $pdu->{interface_version});
        my $status = $bound ? ESME_RALYBND
            : (defined $system_id && $pdu->{system_id} ne $system_id) ? ESME_RINVSYSID
            : (defined $password && $pdu->{password} ne $password) ? ESME_RINVPASWD : 0;
        my $resp = $cmd | 0x80000000;
        $cli->resp_backend($resp, pack('Z*', 'tarvo-test'), $cli, seq => $pdu->{seq}, status => $status);
        $client = $cli if !$status;
        if (!$status && $stall) {
            # From now on the client's PDUs stay unread; it gets enquire_link
            # as fast as the socket takes them.
            event(event => 'stalled');
            $select->remove($cli);
            $cli->blocking(0);
            $stalled = $cli;
        }
    } elsif ($cmd == Net::SMPP::CMD_submit_sm) {
        my $to = $pdu->{destination_addr};
        ++$submits;
        if (defined $drop_at && $submits == $drop_at) {
            event(event => 'dropped', destination => $to);
            $select->remove($cli);
            $client = undef if $client && $client == $cli;
            close $cli;
            return;
        }
        if ($mute_submits) {
            event(event => 'submit', destination => $to, muted => JSON::PP::true);
            return;
        }
        my $id = $refused{$to} ? '' : sprintf('%08X', ++$next_id);
        event(event => 'submit', source => $pdu->{source_addr}, destination => $to,
              dest_ton => $pdu->{dest_addr_ton}, coding => $pdu->{data_coding},
              schedule => $pdu->{schedule_delivery_time}, registered_delivery => $pdu->{registered_delivery},
              payload => (defined $pdu->{message_payload} ? JSON::PP::true : JSON::PP::false),
              text => text_of($pdu), id => $id);
        if ($refused{$to}) {
            $cli->submit_sm_resp(seq => $pdu->{seq}, status => ESME_RINVDSTADR, message_id => '');
            return;
        }
        $destination_of{$id} = $to;
        $cli->submit_sm_resp(seq => $pdu->{seq}, message_id => $id);
        receipt($cli, $id, $to, $receipt_for{$to}) if $receipt_for{$to};
    } elsif ($cmd == Net::SMPP::CMD_query_sm) {
        my $id = $pdu->{message_id};
        event(event => 'query', id => $id);
        if (!exists $destination_of{$id}) {
            $cli->query_sm_resp(seq => $pdu->{seq}, status => ESME_RINVMSGID, message_id => $id,
                                message_state => 0);
            return;
        }
        $cli->query_sm_resp(seq => $pdu->{seq}, message_id => $id,
                            message_state => $state_for{$destination_of{$id}} // 1);
    } elsif ($cmd == VENDOR_BALANCE) {
        event(event => 'balance');
        if (defined $balance) {
            $cli->resp_backend(VENDOR_BALANCE | 0x80000000, pack('N', $balance), $cli, seq => $pdu->{seq});
        } else {
            $cli->generic_nack(seq => $pdu->{seq}, status => ESME_RINVCMDID);
        }
    } elsif ($cmd == Net::SMPP::CMD_unbind) {
        event(event => 'unbind');
        $cli->unbind_resp(seq => $pdu->{seq});
    } elsif ($cmd == Net::SMPP::CMD_enquire_link) {
        event(event => 'enquire_link');
        $cli->enquire_link_resp(seq => $pdu->{seq});
    } elsif ($cmd & 0x80000000) {
        event(event => $pdu->explain_cmd, status => $pdu->{status});
    } else {
        event(event => 'unknown', command => $cmd);
        $cli->generic_nack(seq => $pdu->{seq}, status => ESME_RINVCMDID);
    }
}

while (1) {
    if ($stalled) {
        for (1 .. 64) {
            $flood .= join('', map { pack('NNNN', 16, 0x15, 0, ++$flood_seq) } 1 .. 1000) if length($flood) < 16000;
            my $n = syswrite($stalled, $flood);
            if (!defined $n) {
                $stalled = undef if !$!{EAGAIN};
                last;
            }
            substr($flood, 0, $n) = '';
        }
    }
    for my $fh ($select->can_read($stalled ? 0.02 : undef)) {
        if ($fh == $listen) {
            my $cli = $listen->accept or next;
            event(event => 'connected');
            $select->add($cli);
        } elsif ($fh == \*STDIN) {
            # sysread, not <STDIN>: a buffered read would hide the lines after
            # the first from select.
            exit 0 if !sysread(STDIN, $input, 65536, length $input);
            while ($input =~ s/^(.*)\n//) {
                my $line = $1;
                next if $line !~ /\S/;
                my $command = $json->decode($line);
                exit 0 if $command->{do} eq 'quit';
                deliver($client, %$command) if $command->{do} eq 'deliver' && $client;
                syswrite($client, pack('H*', $command->{hex})) if $command->{do} eq 'raw' && $client;
                if ($command->{do} eq 'close' && $client) {
                    $select->remove($client);
                    close $client;
                    $client = undef;
                    event(event => 'closed by gateway');
                }
            }
        } else {
            if ($silent) {
                my $buffer;
                if (!sysread($fh, $buffer, 4096)) { $select->remove($fh); close $fh; }
                next;
            }
            my $pdu = $fh->read_pdu;
            if (!$pdu) {
                event(event => 'closed');
                $select->remove($fh);
                $client = undef if $client && $client == $fh;
                close $fh;
                next;
            }
            handle($fh, $pdu);
        }
    }
}
